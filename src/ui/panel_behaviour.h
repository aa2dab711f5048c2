#pragma once

#include "ui/lua_behaviour.h"

namespace adit::ui {

/// Ties an open panel to the script module of its name, or to "Base" and that name for what the module lacks.
class PanelBehaviour final : public LuaBehaviour {
public:
    bool IsPanelActiveSelf() const { return Owner().IsActiveSelf(); }
    void OnShowPanel() { Owner().SetActive(true); }
    void OnHidePanel() { Owner().SetActive(false); }

    /// The delay also passes for a panel that is hidden.
    void OnClosePanel(bool isImmediate, float delayTime);

    std::string rootName;
    int floor = -1;
    bool useStack = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UIManager;

    /// Whether the callback is bound now.
    bool Internal_LuaFunctionBind(std::string_view name);

    /// False when the callback is not bound.
    template <class... Args>
    bool Internal_LuaFunctionCall(std::string_view name, Args&&... args);

    void Internal_OnClosePanel(bool isImmediate);
    engine::Routine CloseAfter(bool isImmediate, float delayTime);

    base::TextMap<lua::ScriptFunction> m_LuaFunctionMap;
    bool m_ReportedDestroy = false;

    /// Its object's instance id. When this component goes first, a callback may destroy the object before OnDestroy.
    int32_t m_PanelId = 0;
};

}  // namespace adit::ui
