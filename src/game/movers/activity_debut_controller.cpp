/*
 * Walks a parent object to a target in step with the animator of its child. SetOut stores the
 * target and sets a trigger, but the move starts only when an animation event named OnBeginMove
 * arrives, which measures the way and the time for it. OnFrame then places the parent along
 * m_MoveCurve, and on arrival puts it exactly on the target and sets the trigger EndMove. An
 * OnBeginIdle event ends a move wherever it stands.
 */
#include "game/movers/activity_debut_controller.h"

#include "base/error.h"
#include "engine/fields.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace adit::game {

using engine::Clamp01;
using engine::Vector3;

void ActivityDebutController::OnCreate() {
    m_Moving = false;
    m_Root = GetTransform().Parent();
    // The parent is what gets moved, so the component cannot work on a root object.
    if (!m_Root) throw base::Error("[ActivityDebutController] 必须有一个父节点 (it needs a parent)");
    m_Animator = Owner().GetComponent<engine::Animator>();
}

void ActivityDebutController::OnDestroy() {
    m_Animator = nullptr;
    if (m_OnCustomEvent) m_OnCustomEvent->RemoveAll();
}

Vector3 ActivityDebutController::WithOffset(const Vector3& target, bool final) const {
    return target + Vector3(0, 0, final ? m_FinalPointZOffset : m_CheckPointZOffset);
}

void ActivityDebutController::SetInitialPosition(const Vector3& target, bool final) {
    m_Root->SetPosition(WithOffset(target, final));
}

void ActivityDebutController::SetOut(std::string_view trigger, const Vector3& target, bool final) {
    m_EndPosition = WithOffset(target, final);
    Trigger(trigger);
    // A walk under way stops here, and the next one waits for its OnBeginMove event.
    m_Moving = false;
    m_Idling = false;
}

void ActivityDebutController::PlayIdle() {
    Trigger("Idle");
    m_Moving = false;
}

void ActivityDebutController::Trigger(std::string_view name) {
    m_Animator->SetTrigger(name);
    m_Animator->Advance(0);
}

// Returns whether the name is known. OnPlaceholder is accepted without any effect; other names
// that are not listed give false.
bool ActivityDebutController::ReceiveAnimationEvent(const engine::AnimationEvent& event) {
    const auto raise = [&](const std::shared_ptr<CustomEvent>& listeners) {
        if (listeners) listeners->Raise(event);
    };
    const std::string& name = event.functionName;
    if (name == "OnBeginMove")
        OnBeginMove();
    else if (name == "OnBeginIdle")
        OnBeginIdle();
    else if (name == "OnCrossBaseFade")
        m_Animator->CrossFade(event.stringParameter, event.floatParameter);
    else if (name == "OnCustomEvent")
        raise(m_OnCustomEvent);
    else if (name == "OnSoundEvent")
        raise(m_OnSoundEvent);
    else
        return name == "OnPlaceholder";
    return true;
}

void ActivityDebutController::OnBeginMove() {
    m_StartPosition = m_Root->Position();
    m_ProcessTime = 0;
    const float seconds = glm::distance(m_StartPosition, m_EndPosition) / m_Speed;
    // At speed 2, a way of 6 units takes 3 seconds. The comparison is false for a negative speed
    // and for the NaN of 0 / 0, so both give 0 and the next frame ends the move.
    m_TotalTime = seconds > 0 ? seconds : 0;
    m_Moving = true;
}

void ActivityDebutController::OnBeginIdle() {
    m_Moving = false;
    m_Idling = true;
}

void ActivityDebutController::OnFrame() {
    if (!m_Moving) return;
    m_ProcessTime = std::min(m_ProcessTime + engine::Time::Delta(), m_TotalTime);
    // A total of 0 never gets in here, which also keeps the division below from having a zero
    // divisor.
    if (m_ProcessTime < m_TotalTime) {
        const float share = m_MoveCurve.Evaluate(Clamp01(m_ProcessTime / m_TotalTime));
        const Vector3 point = engine::Lerp(m_StartPosition, m_EndPosition, share);
        // Despite the field's name, this is the distance in all three axes. With the default of 0,
        // only a point exactly on the target ends the move early.
        if (glm::distance(point, m_EndPosition) > m_EndMoveZOffset) return m_Root->SetPosition(point);
    }
    m_Moving = false;
    // An early end falls short of the target, and the curve need not finish at 1, so the exact
    // place is set here.
    m_Root->SetPosition(m_EndPosition);
    Trigger("EndMove");
}

void ActivityDebutController::Describe(engine::Fields& fields) {
    fields("m_EndMoveZOffset", m_EndMoveZOffset)("m_CheckPointZOffset", m_CheckPointZOffset);
    fields("m_FinalPointZOffset", m_FinalPointZOffset)("m_Speed", m_Speed)("m_MoveCurve", m_MoveCurve);
}

}  // namespace adit::game
