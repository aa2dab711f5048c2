#pragma once

#include "engine/animation/animator.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/physics.h"
#include "game/movers/animation_event_repeater.h"

namespace adit::game {

/// A waypoint, with the animator triggers for the way there and for the halt. A `StopAnim` of "None" means no halt.
/// Scripts change a waypoint inside its list, so they share it with that.
struct AnimPos {
    std::string StopAnim;
    std::string MoveAnim;
    engine::Vector3 Pos;

    void Describe(engine::Fields& fields);
};

/// Walks its object's navigation agent through the waypoints. The animator is that of the child "Scale/Agent". A halt
/// lasts until the repeater there hands on an animation event whose text is "end".
class NavMeshAgentAction final : public engine::Component {
public:
    enum class ActionType { Start, FindPos, Move, Action, End };

    void AnimEnd(const engine::AnimationEvent& event);
    void Describe(engine::Fields& fields) override;

    std::vector<std::shared_ptr<AnimPos>> m_AnimPos;
    bool m_IsLoop = false;
    int32_t m_Index = 0;
    engine::Handle<engine::NavigationAgent> m_Agent;
    ActionType m_ActionType = ActionType::Start;
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<AnimationEventRepeater> m_AnimEvent;

private:
    void OnStart() override;
    void OnFrame() override;

    const AnimPos& Waypoint() const;
    void SetOut();
    void Arrive();
};

/// Holds values for the scripts.
class NavMeshAgentPath final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    std::vector<engine::Vector3> m_AnimPos;
    bool m_OpenNavMesh = false;
};

/// Has its object's navigation agent patrol the positions. With none it stays idle.
class NavMeshTool final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Handle<engine::NavigationAgent> m_Agent;
    engine::RaycastHit m_HitInfo;
    size_t m_index = 0;
    std::vector<engine::Vector3> m_PosList;

private:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace adit::game
