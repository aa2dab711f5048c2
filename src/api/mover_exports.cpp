/*
 * Publishes to Lua the components that carry objects along curves and paths, with the records and
 * event types that go with them. ExportMovers does this in one pass: each chain names a scope, a
 * class with its base if it has one, and then the members that scripts may reach. The quoted text
 * is the name a script uses, so changing it breaks scripts even though the C++ still compiles.
 * Only the flight's Play goes through a wrapper; the other members are bound directly.
 */
#include "api/exports.h"
#include "engine/scene_object.h"
#include "game/movers/activity_debut_controller.h"
#include "game/movers/bezier_mover.h"
#include "game/movers/walkers.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace game;
using engine::Component;
using engine::Vector3;

// Stands in for BezierMover::Play so that a script may leave type and layerName as nil. It takes
// the mover as its first parameter, which lets it be bound as a method like a real member.
void PlayFlight(BezierMover& mover, const Vector3& start, const Vector3& control, const Vector3& end,
                BezierMover::BezierMoverEvent::Listener call,
                BezierMover::BezierMoverWillFinishEvent::Listener willcall, const std::optional<std::string>& type,
                const std::optional<std::string>& layerName, int32_t order) {
    // An absent type or layerName goes on as an empty string. The two listeners are this
    // function's own values and are not used again, so they can be moved.
    mover.Play(start, control, end, std::move(call), std::move(willcall), type.value_or(""), layerName.value_or(""),
               order);
}

}  // namespace

void ExportMovers() {
    const lua::Scope scope;
    scope.Class<BezierMover, Component>("BezierMover")
        .Method<&PlayFlight>("Play")
        .Method<&BezierMover::OnCreate>("OnCreate")
        .Field<&BezierMover::m_Particle>("m_Particle")
        .Field<&BezierMover::m_StartPosition>("m_StartPosition")
        .Field<&BezierMover::m_ControlPosition>("m_ControlPosition")
        .Field<&BezierMover::m_EndPosition>("m_EndPosition")
        .Field<&BezierMover::m_Speed>("m_Speed")
        .Field<&BezierMover::m_Curve>("m_Curve")
        .Field<&BezierMover::m_OnFinish>("m_OnFinish")
        .Field<&BezierMover::m_OnWillFinish>("m_OnWillFinish")
        .Field<&BezierMover::Type>("Type")
        .Field<&BezierMover::Once>("Once");

    scope.Class<AnimationEventRepeater, Component>("AnimationEventRepeater")
        .Method<&AnimationEventRepeater::AnimationAudioFun>("AnimationAudioFun")
        .Field<&AnimationEventRepeater::m_AnimationAudioFun>("m_AnimationAudioFun");
    // The scope is the name of the class exported just above, so scripts find the event type
    // inside that class. Rename both together.
    lua::Scope("AnimationEventRepeater").Alias<AnimationEventRepeater::AnimationEventAction>("AnimationEventAction");

    // A plain record with no component base. It has a constructor, so scripts can make entries
    // themselves, which the component classes here do not offer.
    scope.Class<AnimPos>("AnimPos")
        .Constructor<>()
        .Field<&AnimPos::StopAnim>("StopAnim")
        .Field<&AnimPos::MoveAnim>("MoveAnim")
        .Field<&AnimPos::Pos>("Pos");

    scope.Class<NavMeshAgentAction, Component>("NavMeshAgentAction")
        .Field<&NavMeshAgentAction::m_AnimPos>("m_AnimPos")
        .Field<&NavMeshAgentAction::m_IsLoop>("m_IsLoop")
        .Field<&NavMeshAgentAction::m_Index>("m_Index")
        .Field<&NavMeshAgentAction::m_Agent>("m_Agent")
        .Field<&NavMeshAgentAction::m_ActionType>("m_ActionType")
        .Field<&NavMeshAgentAction::m_Animator>("m_Animator")
        .Field<&NavMeshAgentAction::m_AnimEvent>("m_AnimEvent");

    scope.Class<NavMeshAgentPath, Component>("NavMeshAgentPath")
        .Field<&NavMeshAgentPath::m_AnimPos>("m_AnimPos")
        .Field<&NavMeshAgentPath::m_OpenNavMesh>("m_OpenNavMesh");

    using Debut = ActivityDebutController;
    // Unlike the classes above, this one lives under "Utilities" and not in the global scope.
    lua::Scope("Utilities")
        .Class<Debut, Component>("ActivityDebutController")
        .Method<&Debut::SetInitialPosition>("SetInitialPosition")
        .Method<&Debut::PlayShow>("PlayShow")
        .Method<&Debut::PlayMove>("PlayMove")
        .Method<&Debut::PlayIdle>("PlayIdle")
        .Method<&Debut::PlayUnderAttack>("PlayUnderAttack")
        .Field<&Debut::m_EndMoveZOffset>("m_EndMoveZOffset")
        .Field<&Debut::m_CheckPointZOffset>("m_CheckPointZOffset")
        .Field<&Debut::m_FinalPointZOffset>("m_FinalPointZOffset")
        .Field<&Debut::m_Speed>("m_Speed")
        .Field<&Debut::m_MoveCurve>("m_MoveCurve")
        .Field<&Debut::m_OnCustomEvent>("m_OnCustomEvent")
        .Field<&Debut::m_OnSoundEvent>("m_OnSoundEvent")
        .Field<&Debut::m_Moving>("m_Moving")
        .Field<&Debut::m_Idling>("m_Idling");
    // The dotted path repeats the scope and class name used above, and has to change with them.
    lua::Scope("Utilities.ActivityDebutController").Alias<Debut::CustomEvent>("CustomEvent");
}

}  // namespace adit::api
