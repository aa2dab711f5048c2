#pragma once

#include <map>

#include "base/statics.h"
#include "ui/element_behaviour.h"
#include "ui/panel_behaviour.h"
#include "ui/panel_root.h"

namespace adit::engine {
class Texture;
}

namespace adit::ui {

/// Opens and closes the panels and elements, and knows each by the instance id of its scene object. A panel's or an
/// element's template is the asset of its name with "_uipkg" appended. Any callback may open and close any of them.
class UIManager {
public:
    /// The scripts hear here of panels that open and close.
    static constexpr std::string_view kScriptModule = "GameManager.UIManager";

    /// The new panel's id, or 0 when the template cannot be had; the scripts' "OnPanelOpenFailure" then hears the
    /// panel's name and why, in the words of the log.
    static int32_t OpenPanel(const std::string& panelName);
    static void ClosePanel(int32_t instanceId, bool isImmediate, float delayTime);

    /// The oldest open panel of that name.
    static void ClosePanelByName(std::string_view panelName, bool isImmediate, float delayTime);

    /// A panel is not found yet during its own `OnCreate`.
    static std::pair<bool, engine::Handle<PanelBehaviour>> TryGetPanelBehaviour(int32_t instanceId);
    static PanelStateE GetPanelState(int32_t instanceId);
    static void SetPanelState(int32_t instanceId, PanelStateE state);
    static void OnPanelDestroy(int32_t instanceId, const std::string& rootName, int floor);

    static void SetPanelRoot(PanelRootE type, PanelRoot& root);

    /// Empty when there is none.
    static engine::Handle<PanelRoot> TryGetPanelRoot(std::string_view rootName);

    static void CreateElement(const std::string& elementName, const lua::ScriptTable& luaTable);
    static void OnElementDestroy(int32_t instanceId);
    static size_t ElementCount();

    /// A loose copy of a template, for the callback. Nothing happens when there is no such template.
    static void CreateTemplateWithParent(const std::string& name, const engine::Handle<engine::Transform>& parent,
                                         bool worldPositionStays, const lua::ScriptFunction& callback);

    /// Any texture but a render texture is ignored.
    static void AppendMainCameraRenderTexture(const engine::Handle<engine::Texture>& texture);
    static void RemoveMainCameraRenderTexture();

    /// Forgets every panel and element now, and destroys them at the end of the frame. The roots stay.
    static void Clear();

private:
    static UIManager& State() { return base::Static<UIManager>(); }
    static void ForgetPanel(int32_t instanceId, const std::string& rootName, int floor);

    base::TextMap<engine::Handle<PanelRoot>> m_PanelRootMap;
    std::map<int32_t, engine::Handle<PanelBehaviour>> m_PanelBehaviourMap;
    std::map<int32_t, PanelStateE> m_PanelStateMap;
    std::map<int32_t, engine::Handle<ElementBehaviour>> m_ElementBehaviourMap;

    /// The panels whose first callbacks are running. They are not registered yet, but may be closed.
    std::map<int32_t, engine::Handle<engine::SceneObject>> m_Opening;
};

}  // namespace adit::ui
