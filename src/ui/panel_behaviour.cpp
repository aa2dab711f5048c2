/*
 * Binds a panel's script callbacks once, when it is created, and calls them from the map as the
 * panel starts, shows, hides and goes. UIManager's script module hears of the opening, and
 * UIManager of the end. Closing only destroys the object; the cleanup and the report to UIManager
 * sit in OnDestroy.
 */
#include "ui/panel_behaviour.h"

#include "script/lua_manager.h"
#include "script/util.h"
#include "ui/ui_manager.h"

namespace adit::ui {

bool PanelBehaviour::Internal_LuaFunctionBind(std::string_view name) {
    if (m_LuaFunctionMap.contains(name)) return true;
    lua::ScriptFunction function = LuaManager().GetFunction(fmt::format("{0}.{1}", Name(), name));
    // For a panel "BagUI" and the callback "OnShow", "BagUI.OnShow" is tried above and
    // "BaseBagUI.OnShow" here.
    if (!function) function = LuaManager().GetFunction(fmt::format("Base{0}.{1}", Name(), name));
    if (!function) return false;
    m_LuaFunctionMap.emplace(name, std::move(function));
    return true;
}

template <class... Args>
bool PanelBehaviour::Internal_LuaFunctionCall(std::string_view name, Args&&... args) {
    const auto bound = m_LuaFunctionMap.find(name);
    if (bound == m_LuaFunctionMap.end()) return false;
    if (bound->second) bound->second.Call(std::forward<Args>(args)...);
    return true;
}

void PanelBehaviour::OnCreate() {
    m_PanelId = Owner().InstanceId();
    Internal_LuaFunctionBind("OnCreate");
    // OnShow is bound only when OnActivate is missing, so OnEnable finds at most one of the two.
    // OnDeactivate and OnHide work the same way.
    if (!Internal_LuaFunctionBind("OnActivate")) Internal_LuaFunctionBind("OnShow");
    Internal_LuaFunctionBind("OnStart");
    if (!Internal_LuaFunctionBind("OnDeactivate")) Internal_LuaFunctionBind("OnHide");
    Internal_LuaFunctionBind("OnDispose");
    Internal_LuaFunctionBind("OnButtonClick");
    Internal_LuaFunctionCall("OnCreate", Owner());
}

void PanelBehaviour::OnStart() {
    script::Util::CallMethod(UIManager::kScriptModule, "OnPanelOpenSuccess", Name(), m_PanelId, useStack);
    Internal_LuaFunctionCall("OnStart");
}

void PanelBehaviour::OnEnable() {
    if (!Internal_LuaFunctionCall("OnActivate")) Internal_LuaFunctionCall("OnShow");
}

void PanelBehaviour::OnDisable() {
    if (!Internal_LuaFunctionCall("OnDeactivate")) Internal_LuaFunctionCall("OnHide");
}

void PanelBehaviour::OnDestroy() {
    Invoke([&] { Internal_LuaFunctionCall("OnDispose"); });
    m_LuaFunctionMap.clear();
    m_ReportedDestroy = true;
    UIManager::OnPanelDestroy(m_PanelId, rootName, floor);
}

void PanelBehaviour::OnClosePanel(bool isImmediate, float delayTime) {
    // The negated test makes NaN, like zero or a negative delay, close the panel at once.
    if (!(delayTime > 0)) return Internal_OnClosePanel(isImmediate);

    // A routine neither starts on a hidden panel nor survives its hiding, and the panel would then stay for ever.
    engine::Destroy(Owner(), delayTime);
    // The delayed Destroy above closes the panel by itself; the routine adds the immediate kind of
    // close where that was asked for.
    if (Owner().IsActiveInHierarchy() && !IsDying()) StartRoutine(CloseAfter(isImmediate, delayTime));
}

engine::Routine PanelBehaviour::CloseAfter(bool isImmediate, float delayTime) {
    co_await engine::Seconds(delayTime);
    Internal_OnClosePanel(isImmediate);
}

void PanelBehaviour::Internal_OnClosePanel(bool isImmediate) {
    if (isImmediate)
        engine::DestroyImmediate(Owner());
    else
        engine::Destroy(Owner());
}

}  // namespace adit::ui
