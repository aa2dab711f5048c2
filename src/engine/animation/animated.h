#pragma once

#include "engine/component.h"

namespace adit::engine {

/// A component that moves things while it is enabled: after every OnFrame, and before any OnLateFrame.
class Animated : public Component {
public:
    /// Lets that much time pass. The engine does so once a frame.
    virtual void Advance(float seconds) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override { m_Frames.Cancel(); }

private:
    base::Subscription m_Frames;
};

}  // namespace adit::engine
