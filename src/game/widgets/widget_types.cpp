/*
 * Makes the widget components known to the engine's type registry, each under a fixed text name,
 * in a single call that the owner of the registry makes.
 */
#include "game/widgets/widget_types.h"

#include "engine/type_registry.h"
#include "game/widgets/circle_layout_group.h"
#include "game/widgets/drag_widgets.h"
#include "game/widgets/localization_text.h"
#include "game/widgets/material_map.h"
#include "game/widgets/raycast_widgets.h"
#include "game/widgets/screen_fit.h"

namespace adit::game {

void RegisterWidgetTypes(engine::TypeRegistry& types) {
    types.Register<ScreenSafeArea>("ScreenSafeArea");
    types.Register<WindowSizeChangeMatch>("WindowSizeChangeMatch");
    types.Register<LocalizationText>("LocalizationText");
    types.Register<TextUnderLine>("TextUnderLine");
    types.Register<CircleLayoutGroup>("CircleLayoutGroup");
    types.Register<UIDrag>("UIDrag");
    types.Register<RoleManager>("RoleManager");
    types.Register<CloseSelfLogic>("CloseSelfLogic");
    types.Register<GuideCanvasRaycastFilter>("GuideCanvasRaycastFilter");
    types.Register<Casual_PhysicsRaycaster>("Casual_PhysicsRaycaster");
    // The name is a string of its own and need not equal the class name, as here. Renaming a class
    // therefore leaves its registered name unchanged.
    types.Register<MaterialMap>("NuboTool.MaterialMap");
}

}  // namespace adit::game
