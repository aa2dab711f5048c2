#pragma once

#include "ui/lua_behaviour.h"

namespace adit::ui {

/// Ties a reusable piece of UI to a script's table. Each callback is looked up in the table when it is due.
class ElementBehaviour final : public LuaBehaviour {
public:
    /// Calls the table's `OnCreate` with this component.
    void Attach(lua::ScriptTable table);

    bool IsElementActiveSelf() const { return Owner().IsActiveSelf(); }
    void OnShowElement() { Owner().SetActive(true); }
    void OnHideElement() { Owner().SetActive(false); }

    /// It ends at the parent's origin, unscaled.
    void SetParent(const engine::Handle<engine::Transform>& parent);
    void OnReleaseElement(bool isImmediate);

protected:
    void OnCreate() override {}
    void OnStart() override { Call("OnStart"); }
    void OnEnable() override { Call("OnActivate"); }
    void OnDisable() override { Call("OnDeactivate"); }
    void OnDestroy() override;

private:
    friend class UIManager;

    template <class... Args>
    void Call(std::string_view name, Args&&... args) {
        const lua::ScriptTable table = m_LuaTable;
        if (!table) return;
        if (const lua::ScriptFunction function = table.GetFunction(name)) function.Call(table, args...);
    }

    lua::ScriptTable m_LuaTable;
};

}  // namespace adit::ui
