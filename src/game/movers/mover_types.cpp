/*
 * Registers the movement and animation components of the game, each under a text name. Such a name
 * need not equal the C++ class name, so renaming a class does not change what it is registered as.
 */
#include "game/movers/mover_types.h"

#include "game/movers/activity_debut_controller.h"
#include "game/movers/bezier_mover.h"
#include "game/movers/casual_trigger_group.h"
#include "game/movers/state_behaviours.h"
#include "game/movers/walkers.h"

namespace adit::game {

void RegisterMoverTypes(engine::TypeRegistry& types) {
    types.Register<BezierMover>("BezierMover");
    // The prefix is part of the registered name, although the C++ class has no such namespace.
    types.Register<ActivityDebutController>("Utilities.ActivityDebutController");
    types.Register<AnimationEventRepeater>("AnimationEventRepeater");
    types.Register<NavMeshAgentAction>("NavMeshAgentAction");
    types.Register<NavMeshAgentPath>("NavMeshAgentPath");
    types.Register<NavMeshTool>("Assets.Scripts.Common.OtherPlugins.NavMeshTool");
    types.Register<CatStateBehaviour>("CatStateBehaviour");
    types.Register<EasyIdle>("EasyIdle");
    types.Register<Casual_TriggerGroup>("Vuvoro.Casual_TriggerGroup");
}

}  // namespace adit::game
