#pragma once

#include "engine/animation/animator.h"
#include "engine/curve.h"

namespace adit::game {

/// A character's entrance walk. It sets the triggers of its object's animator, and the clips' events start a timed move
/// of the parent object. `final` chooses which depth offset is added to a target's z.
class ActivityDebutController final : public engine::Component, public engine::AnimationEventReceiver {
public:
    using CustomEvent = base::Event<const engine::AnimationEvent&>;

    void SetInitialPosition(const engine::Vector3& target, bool final);
    void PlayShow(const engine::Vector3& target, bool final) { SetOut("Show", target, final); }
    void PlayMove(const engine::Vector3& target, bool final) { SetOut("StartMove", target, final); }
    void PlayIdle();
    void PlayUnderAttack() { Trigger("UnderAttack"); }

    void Describe(engine::Fields& fields) override;

    /// This near to the end, the move is over.
    float m_EndMoveZOffset = 0;
    float m_CheckPointZOffset = 0;
    float m_FinalPointZOffset = 0;
    float m_Speed = 1;
    engine::Curve m_MoveCurve = engine::Curve::Linear(0, 0, 1, 1);

    // Scripts may put lists of their own in their place, or none.
    std::shared_ptr<CustomEvent> m_OnCustomEvent = std::make_shared<CustomEvent>();
    std::shared_ptr<CustomEvent> m_OnSoundEvent = std::make_shared<CustomEvent>();

    bool m_Moving = false;
    bool m_Idling = true;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    bool ReceiveAnimationEvent(const engine::AnimationEvent& event) override;
    void OnBeginMove();
    void OnBeginIdle();

    engine::Vector3 WithOffset(const engine::Vector3& target, bool final) const;
    void SetOut(std::string_view trigger, const engine::Vector3& target, bool final);

    /// Sets the trigger, and has it take effect at once.
    void Trigger(std::string_view name);

    engine::Handle<engine::Transform> m_Root;
    engine::Handle<engine::Animator> m_Animator;
    engine::Vector3 m_StartPosition;
    engine::Vector3 m_EndPosition;
    float m_TotalTime = 0;
    float m_ProcessTime = 0;
};

}  // namespace adit::game
