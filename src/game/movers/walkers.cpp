/*
 * Moves navigation agents along lists of positions. NavMeshAgentAction is a state machine driven
 * by OnFrame: it sets out for a waypoint, moves until it is near, then either halts for an
 * animation event or sets out again in a later frame. NavMeshTool has no such states and simply
 * cycles through its positions. The FieldKind specialisation lets the field system read and copy
 * waypoints that are held by shared pointer.
 */
#include "game/movers/walkers.h"

#include "base/log.h"
#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::engine::detail {

/// Files write a waypoint as a record, and a copy of its component gets waypoints of its own.
template <>
struct FieldKind<std::shared_ptr<game::AnimPos>> {
    static void Read(std::shared_ptr<game::AnimPos>& value, const base::JsonValue& json, ObjectBuilder& builder) {
        value = std::make_shared<game::AnimPos>();
        Fields(*value).Read(json, builder);
    }

    // A null entry stays null, and Waypoint throws when its turn comes.
    static void Remap(std::shared_ptr<game::AnimPos>& value, const ObjectMap&) {
        if (value) value = std::make_shared<game::AnimPos>(*value);
    }
};

}  // namespace adit::engine::detail

namespace adit::game {
namespace {

constexpr float kWaypointReach = 0.05f;
constexpr float kPatrolReach = 0.5f;

}  // namespace

void AnimPos::Describe(engine::Fields& fields) {
    fields("StopAnim", StopAnim)("MoveAnim", MoveAnim)("Pos", Pos);
}

void NavMeshAgentAction::OnStart() {
    m_Agent = Owner().GetComponent<engine::NavigationAgent>();
    if (m_Agent) m_Agent->SetEnabled(true);

    const engine::Handle<engine::Transform> figure = GetTransform().Find("Scale/Agent");
    // Without the child the animator stays empty, and OnFrame logs that instead of walking.
    if (!figure) return;
    m_Animator = figure->Owner().GetComponent<engine::Animator>();
    m_AnimEvent = figure->Owner().GetComponent<AnimationEventRepeater>();
    if (m_AnimEvent && m_AnimEvent->m_AnimationAudioFun)
        Keep(m_AnimEvent->m_AnimationAudioFun->Subscribe([this](const engine::AnimationEvent& e) { AnimEnd(e); }));
}

void NavMeshAgentAction::OnFrame() {
    if (!m_Agent) return base::Log::Error("{} m_Agent is null !!!", Name());
    // The frame that finds the agent disabled just enables it; the walk goes on in the next one.
    if (!m_Agent->IsEnabled()) return m_Agent->SetEnabled(true);
    if (!m_Animator) return base::Log::Error("{} m_Animator is null !!!", Name());
    if (m_AnimPos.empty()) return base::Log::Error("{} m_AnimPos.Count is null !!!", Name());
    // Without a loop the index comes to rest at the count: after the last of 3 waypoints it is 3,
    // and even an "end" event starts nothing more.
    if (!m_IsLoop && m_Index >= std::ssize(m_AnimPos)) return;

    // The Action state matches neither branch, so the walker waits there until AnimEnd changes the
    // state.
    if (m_ActionType == ActionType::Start || m_ActionType == ActionType::FindPos)
        SetOut();
    else if (m_ActionType == ActionType::Move && m_Agent->RemainingDistance() < kWaypointReach)
        Arrive();
}

const AnimPos& NavMeshAgentAction::Waypoint() const {
    // The cast turns a negative index into a huge one, so a single comparison catches both ends.
    const auto index = static_cast<size_t>(m_Index);
    if (index >= m_AnimPos.size() || !m_AnimPos[index]) throw base::Error("there is no waypoint {}", m_Index);
    return *m_AnimPos[index];
}

void NavMeshAgentAction::SetOut() {
    // A copy, so that position and trigger belong together even if the shared waypoint changes
    // during the calls below.
    const AnimPos waypoint = Waypoint();
    m_Agent->SetDestination(waypoint.Pos);
    m_Animator->SetTrigger(waypoint.MoveAnim);
    m_ActionType = ActionType::Move;
}

void NavMeshAgentAction::Arrive() {
    // Read before the index moves on, since Waypoint depends on it.
    const std::string trigger = Waypoint().StopAnim;
    ++m_Index;
    if (m_IsLoop && m_Index == std::ssize(m_AnimPos)) m_Index = 0;

    const bool halts = trigger != "None";
    // The state changes before the trigger goes out, so an "end" event raised within that call
    // would not be overwritten by Action.
    m_ActionType = halts ? ActionType::Action : ActionType::FindPos;
    if (halts) m_Animator->SetTrigger(trigger);
}

void NavMeshAgentAction::AnimEnd(const engine::AnimationEvent& event) {
    if (event.stringParameter == "end") m_ActionType = ActionType::FindPos;
}

void NavMeshAgentAction::Describe(engine::Fields& fields) {
    fields("m_AnimPos", m_AnimPos)("m_IsLoop", m_IsLoop)("m_Index", m_Index);
}

void NavMeshAgentPath::Describe(engine::Fields& fields) {
    fields("m_AnimPos", m_AnimPos)("m_OpenNavMesh", m_OpenNavMesh);
}

void NavMeshTool::OnStart() {
    m_Agent = Owner().GetComponent<engine::NavigationAgent>();
    if (!m_PosList.empty()) m_Agent->SetDestination(m_PosList.front());
}

void NavMeshTool::OnFrame() {
    // Returning on an empty list also keeps the modulo below from dividing by zero.
    if (m_PosList.empty() || !(m_Agent->RemainingDistance() < kPatrolReach)) return;
    m_Agent->SetDestination(m_PosList.at(m_index));
    // Holds the position to go to at the next arrival; with 3 positions it runs 0, 1, 2, 0.
    m_index = (m_index + 1) % m_PosList.size();
}

void NavMeshTool::Describe(engine::Fields& fields) {
    fields("m_PosList", m_PosList);
}

}  // namespace adit::game
