/*
 * Registers the UI's five component types under their text names, which mostly carry a scope that
 * differs from the C++ namespace, as in "ScriptHost.PanelBehaviour".
 */
#include "ui/panel_types.h"

#include "ui/ui_manager.h"
#include "ui/ui_property_data.h"

namespace adit::ui {

void RegisterPanelTypes(engine::TypeRegistry& types) {
    types.Register<LuaBehaviour>("ScriptHost.LuaBehaviour");
    types.Register<PanelBehaviour>("ScriptHost.PanelBehaviour");
    types.Register<ElementBehaviour>("ScriptHost.ElementBehaviour");
    types.Register<PanelRoot>("PanelRoot");
    types.Register<UIPropertyData>("Vuvoro.UI.UIPropertyData");
}

}  // namespace adit::ui
