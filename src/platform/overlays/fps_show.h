#pragma once

#include "engine/component.h"
#include "engine/ui/immediate_label.h"

namespace adit::platform {

/// Shows the frame rate in the top left corner while it is enabled: in green above 20 frames a second, else in red.
class FPSShow final : public engine::Component {
public:
    float Fps() const { return _fps; }

    void Describe(engine::Fields& fields) override;

    /// How many seconds each measurement takes.
    float UpdateInterval = 0.5f;

private:
    static constexpr engine::Color kGood{0, 1, 0, 1};
    static constexpr engine::Color kBad{1, 0, 0, 1};

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override { m_Drawing.Cancel(); }

    double _lastInterval = 0;
    int32_t _frames = 0;
    float _fps = 0;
    engine::TextStyle bb{.fontSize = 32, .color = kGood};
    base::Subscription m_Drawing;
};

}  // namespace adit::platform
