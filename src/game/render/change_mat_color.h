#pragma once

#include "engine/component.h"
#include "engine/render/material.h"

namespace adit::game {

enum class ChangeMatState { None, FadeIn, Max, MaxInStay, Stay, FadeOut };

/// Fades the colour and the texture of its object's own material through five phases of the game clock, and then
/// disables itself. Enabling it starts the fade again. On an object without a mesh it does nothing.
class ChangeMatColor final : public engine::Component {
public:
    ChangeMatState State() const { return m_eState; }

    void Describe(engine::Fields& fields) override;

private:
    /// What a phase starts or ends with.
    struct Look {
        engine::Color color = engine::Color::White();
        engine::Vector2 tiling{1, 1};
        engine::Vector2 offset;
    };

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    void Show(const Look& look, const engine::Color& added);
    void ShowBetween(const Look& from, const Look& to, float share);

    Look m_Start;
    engine::Color m_MaxColor = engine::Color::White();
    Look m_Stay;
    Look m_End;
    float m_FadeInTime = 1;
    float m_MaxStayTime = 1;
    float m_MaxFadeStayTime = 1;
    float m_Durtime = 1;
    float m_FadeOutTime = 1;

    engine::Handle<engine::Material> m_ChangeMat;
    engine::Color m_OldColor;
    float m_StartTime = 0;
    ChangeMatState m_eState = ChangeMatState::None;
};

}  // namespace adit::game
