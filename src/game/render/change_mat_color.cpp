/*
 * Runs a colour and texture fade as a state machine over the time since m_StartTime. OnStart()
 * fetches the material, and OnEnable() sets the clock and the first phase. OnFrame() then works
 * out how far the current phase has come and writes the look through Show() or ShowBetween(). Each
 * frame handles one phase, so after a long gap the remaining phases pass in successive frames
 * until the last one disables the component.
 */
#include "game/render/change_mat_color.h"

#include "engine/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "game/time/time_control.h"

namespace adit::game {

using engine::Material;

void ChangeMatColor::Describe(engine::Fields& fields) {
    fields("StartColor", m_Start.color)("StartTiling", m_Start.tiling)("StartOffset", m_Start.offset);
    // The peak has a colour only; OnFrame() gives it the tiling and offset of m_Stay.
    fields("MaxColor", m_MaxColor);
    fields("StayColor", m_Stay.color)("StayTiling", m_Stay.tiling)("StayOffset", m_Stay.offset);
    fields("EndColor", m_End.color)("EndTiling", m_End.tiling)("EndOffset", m_End.offset);
    fields("FadeInTime", m_FadeInTime)("MaxStayTime", m_MaxStayTime)("MaxFadeStayTime", m_MaxFadeStayTime);
    fields("Durtime", m_Durtime)("FadeOutTime", m_FadeOutTime);
}

void ChangeMatColor::OnEnable() {
    m_StartTime = TimeControl::Instance().GetTime();
    m_eState = ChangeMatState::FadeIn;
}

void ChangeMatColor::OnStart() {
    engine::Handle<engine::Renderer> renderer = Owner().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = Owner().GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer) return;

    m_ChangeMat = renderer->OwnMaterial();
    // Read before Show() writes to the material, and not again on a later enable, when the colour
    // would already contain an earlier fade.
    m_OldColor = m_ChangeMat->GetColor(Material::kMainColor);
    Show(m_Start, m_OldColor);
    OnEnable();
}

void ChangeMatColor::OnDisable() {
    m_StartTime = 0;
    m_eState = ChangeMatState::None;
}

void ChangeMatColor::OnFrame() {
    if (!m_ChangeMat) return;
    const float elapsed = TimeControl::Instance().GetTime() - m_StartTime;
    // The limits add up: with each phase at 1 second they are 2, 3 and 4, and the fade ends at 5.
    const float maxEnd = m_FadeInTime + m_MaxStayTime;
    const float maxInStayEnd = maxEnd + m_MaxFadeStayTime;
    const float stayEnd = maxInStayEnd + m_Durtime;
    const Look peak{m_MaxColor, m_Stay.tiling, m_Stay.offset};

    // The peak is shown without the material's own colour, and after it the texture sets out from its start again.
    switch (m_eState) {
        case ChangeMatState::None: break;
        case ChangeMatState::FadeIn:
            // A length of 0 fails this test, so the division is not reached.
            if (elapsed < m_FadeInTime) return ShowBetween(m_Start, peak, elapsed / m_FadeInTime);
            Show(peak, {});
            m_eState = ChangeMatState::Max;
            break;
        case ChangeMatState::Max:
            if (elapsed <= maxEnd) return Show(peak, {});
            m_eState = ChangeMatState::MaxInStay;
            break;
        case ChangeMatState::MaxInStay:
            // At 2.5 seconds, with phases of 1 second, the share is (2.5 - 2) / 1 = 0.5.
            if (elapsed < maxInStayEnd)
                return ShowBetween({m_MaxColor, m_Start.tiling, m_Start.offset}, m_Stay,
                                   (elapsed - maxEnd) / m_MaxFadeStayTime);
            Show(m_Stay, m_OldColor);
            m_eState = ChangeMatState::Stay;
            break;
        // Nothing is written here, as the look of m_Stay was set on entry.
        case ChangeMatState::Stay:
            if (elapsed >= stayEnd) m_eState = ChangeMatState::FadeOut;
            break;
        case ChangeMatState::FadeOut:
            if (elapsed < stayEnd + m_FadeOutTime)
                return ShowBetween(m_Stay, m_End, (elapsed - stayEnd) / m_FadeOutTime);
            Show(m_End, m_OldColor);
            SetEnabled(false);
            break;
    }
}

void ChangeMatColor::Show(const Look& look, const engine::Color& added) {
    m_ChangeMat->SetColor(Material::kMainColor, look.color + added);
    m_ChangeMat->main.scale = look.tiling;
    m_ChangeMat->main.offset = look.offset;
}

void ChangeMatColor::ShowBetween(const Look& from, const Look& to, float share) {
    using engine::Lerp;
    Show({Lerp(from.color, to.color, share), Lerp(from.tiling, to.tiling, share), Lerp(from.offset, to.offset, share)},
         m_OldColor);
}

}  // namespace adit::game
