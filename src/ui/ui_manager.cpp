/*
 * Builds panels and elements from templates and tracks them by instance id in the maps of one
 * shared UIManager. OpenPanel copies the template, adds the PanelBehaviour, records the panel and
 * hangs it under a floor of its root; ForgetPanel takes those records back when the panel goes.
 * Callbacks can close a panel in the middle of these steps, so the order of the records matters
 * and handles are tested again after each step that may run callbacks. Elements follow a shorter
 * path, with a script table in place of a root and floor.
 */
#include "ui/ui_manager.h"

#include <variant>

#include "assets/asset_scheduler.h"
#include "base/log.h"
#include "base/lookup.h"
#include "engine/render/camera.h"
#include "script/util.h"
#include "ui/ui_property_data.h"

namespace adit::ui {
namespace {

using base::ValueOrEmpty;
using engine::Handle;
using engine::Layers;
using engine::SceneObject;

constexpr std::string_view kTemplateSuffix = "_uipkg";

// Gives just an empty handle on failure, where RequestPanelTemplate gives a reason. Both callers
// pass the name in lower case, so "Shop" asks for "shop_uipkg".
Handle<SceneObject> RequestTemplate(const std::string& name) {
    return assets::AssetScheduler::Instance().ObsoleteRequestAssetSync<SceneObject>(name + "_uipkg");
}

/// The template, or why there is none.
std::variant<Handle<SceneObject>, std::string> RequestPanelTemplate(const std::string& name) {
    const std::string asset = name + std::string(kTemplateSuffix);
    const assets::AssetScheduler& service = assets::AssetScheduler::Instance();
    // The manifest is asked only while the service is active; otherwise the request below decides
    // alone.
    if (service.Active && !service.ManifestDatabase.GetAddressableManifest(asset)) {
        // Collects panel names without the suffix, so that the asked name is compared with like:
        // "Shop_uipkg" is offered as "Shop". The suffix is matched in lower case, but the name
        // keeps its own case.
        std::vector<std::string_view> panels;
        for (std::string_view named : service.ManifestDatabase.Names({".template.json"}))
            if (base::ToLower(named).ends_with(kTemplateSuffix))
                panels.push_back(named.substr(0, named.size() - kTemplateSuffix.size()));
        std::string failure = fmt::format("there is no panel \"{}\": no template is named {}{}", name, asset,
                                          base::NearestNameNote(name, panels));
        base::Log::Error(failure);
        return failure;
    }
    const assets::AssetHandlePtr handle = assets::AssetScheduler::Instance().ObsoleteRequestAsset(asset);
    if (!handle) return fmt::format("there is no template {}: the assets are being unloaded", asset);
    const Handle<engine::Object> loaded = handle->Asset();
    // The typed handle is empty both when nothing was loaded and when the asset is of another
    // type; the next test tells the two apart.
    if (const Handle<SceneObject> found = loaded.As<SceneObject>()) return found;
    if (loaded) {
        // typeid on the reference gives the dynamic type, so the message names what was really
        // loaded.
        const engine::Object& other = *loaded;
        return fmt::format("{} is no template but a {}", asset, base::TypeName(typeid(other)));
    }
    // The handle's own reason is preferred; the general sentence serves only when it has none.
    std::string failure = handle->Failure();
    return failure.empty() ? fmt::format("there is no template {}", asset) : failure;
}

// A panel already on the layer "moudleUI" stays there. Any other goes to the layer with its root's
// name, or to "UI" when that lookup gives a negative number.
void MoveToLayerOf(SceneObject& panel, std::string_view rootName) {
    if (panel.Layer() == Layers::NameToLayer("moudleUI")) return;
    const int layer = Layers::NameToLayer(rootName);
    panel.SetLayer(layer >= 0 ? layer : Layers::NameToLayer("UI"));
}

}  // namespace

int32_t UIManager::OpenPanel(const std::string& panelName) {
    auto requested = RequestPanelTemplate(panelName);
    if (std::string* failure = std::get_if<std::string>(&requested)) {
        script::Util::CallMethod(kScriptModule, "OnPanelOpenFailure", panelName, *failure);
        return 0;
    }
    const Handle<SceneObject> original = std::get<Handle<SceneObject>>(std::move(requested));

    // Read from the template, before the copy exists. A template without properties opens on the
    // root "UI", without the stack, on the floor that the root chooses.
    const Handle<UIPropertyData> properties = original->GetComponent<UIPropertyData>();
    const std::string rootName = base::NameOf(properties ? properties->rootE : PanelRootE::UI);
    const bool useStack = properties && properties->useStack;
    const Handle<PanelRoot> root = TryGetPanelRoot(rootName);
    int floor = properties ? properties->floor : -1;
    // A floor below 0 means no choice: the root's setFloor() decides, or 0 when there is no such
    // root.
    if (floor < 0) floor = root ? root->setFloor() : 0;

    const Handle<SceneObject> object = original->Instantiate();
    object->SetName(panelName);
    const int32_t id = object->InstanceId();
    // Set before the component is added, so that callbacks run by AddComponent already find a
    // state for this id.
    SetPanelState(id, PanelStateE::PreOpen);

    // AddComponent may run the panel's first callbacks, and the panel map has no entry until it
    // returns. This entry lets ClosePanel find the panel in the meantime.
    State().m_Opening[id] = object;
    const Handle<PanelBehaviour> panel = object->AddComponent<PanelBehaviour>();
    State().m_Opening.erase(id);
    // The panel was destroyed in its own first callbacks. The caller still gets the id, but no
    // panel is recorded under it.
    if (!panel) return id;

    panel->rootName = rootName;
    panel->floor = floor;
    panel->useStack = useStack;
    State().m_PanelBehaviourMap[id] = panel;

    // A panel that has never been active gets no destruction hook.
    panel->Keep(base::Subscription([id, &self = *panel] {
        // Cleans up only when m_ReportedDestroy is not set. Unlike OnPanelDestroy, this way makes
        // no script call.
        if (!self.m_ReportedDestroy) ForgetPanel(id, self.rootName, self.floor);
    }));

    if (root) {
        MoveToLayerOf(*object, rootName);
        root->AddPanelParent(*panel, id, floor);
        // Moving the panel under its floor can run callbacks that destroy it, so the handle is
        // tested again before the state is written.
        if (!panel) return id;
    }
    if (rootName != "UI") object->KeepAcrossScenes();
    // A callback may have called ClosePanel during the opening, which leaves PreDestroy. Writing
    // Opened over it would hide that the panel is closing.
    if (GetPanelState(id) != PanelStateE::PreDestroy) SetPanelState(id, PanelStateE::Opened);
    return id;
}

// An id still in m_Opening is looked up through its scene object, since the panel map does not
// have it yet. PreDestroy is set before OnClosePanel runs, so that code called from there, and the
// end of OpenPanel, see the panel as closing. An unknown id does nothing and leaves no state
// behind.
void UIManager::ClosePanel(int32_t instanceId, bool isImmediate, float delayTime) {
    Handle<PanelBehaviour> panel = ValueOrEmpty(State().m_PanelBehaviourMap, instanceId);
    if (const Handle<SceneObject> opening = ValueOrEmpty(State().m_Opening, instanceId))
        panel = opening->GetComponent<PanelBehaviour>();
    if (!panel) return;
    SetPanelState(instanceId, PanelStateE::PreDestroy);
    panel->OnClosePanel(isImmediate, delayTime);
}

void UIManager::ClosePanelByName(std::string_view panelName, bool isImmediate, float delayTime) {
    // Goes by ascending id and closes one match at most. It returns straight after the close,
    // because that may erase from the map and the loop must not advance afterwards.
    for (const auto& [id, panel] : State().m_PanelBehaviourMap)
        if (panel->Name() == panelName) return ClosePanel(id, isImmediate, delayTime);
}

std::pair<bool, Handle<PanelBehaviour>> UIManager::TryGetPanelBehaviour(int32_t instanceId) {
    const Handle<PanelBehaviour> panel = ValueOrEmpty(State().m_PanelBehaviourMap, instanceId);
    return {static_cast<bool>(panel), panel};
}

PanelStateE UIManager::GetPanelState(int32_t instanceId) {
    return ValueOrEmpty(State().m_PanelStateMap, instanceId);
}

void UIManager::SetPanelState(int32_t instanceId, PanelStateE state) {
    // None is kept as the absence of an entry, so ids of destroyed panels do not pile up in the
    // map.
    if (state == PanelStateE::None)
        State().m_PanelStateMap.erase(instanceId);
    else
        State().m_PanelStateMap[instanceId] = state;
}

void UIManager::OnPanelDestroy(int32_t instanceId, const std::string& rootName, int floor) {
    // The scripts are told first, while the panel's map entry, state and place on its floor still
    // stand.
    base::Guarded([&] { script::Util::CallMethod(kScriptModule, "OnPanelDestroy", instanceId); });
    ForgetPanel(instanceId, rootName, floor);
}

// Undoes the records of OpenPanel: the map entry, the state and the id on the floor. Erasing an id
// that is already gone does nothing, and the root may be gone too.
void UIManager::ForgetPanel(int32_t instanceId, const std::string& rootName, int floor) {
    State().m_PanelBehaviourMap.erase(instanceId);
    SetPanelState(instanceId, PanelStateE::None);
    if (const Handle<PanelRoot> root = TryGetPanelRoot(rootName)) root->RemovePanelParent(instanceId, floor);
}

void UIManager::SetPanelRoot(PanelRootE type, PanelRoot& root) {
    // The key is the type's name, the same text that OpenPanel derives from a template's rootE. A
    // later root of the same type replaces the earlier one.
    State().m_PanelRootMap[base::NameOf(type)] = root;
}

Handle<PanelRoot> UIManager::TryGetPanelRoot(std::string_view rootName) {
    return ValueOrEmpty(State().m_PanelRootMap, rootName);
}

void UIManager::CreateElement(const std::string& elementName, const lua::ScriptTable& luaTable) {
    if (!luaTable) return base::Log::Error("CreateElement => luaTable can not be null!");
    const Handle<SceneObject> original = RequestTemplate(base::ToLower(elementName));
    if (!original) {
        // The table itself is told of the failure, if it has such a function.
        if (const lua::ScriptFunction failed = luaTable.GetFunction("OnCreateFailure")) failed.Call(luaTable);
        return;
    }

    // The copy is made from an inactive template, so that the element is shown by OnShowElement,
    // after Attach has given it its table.
    original->SetActive(false);
    const Handle<SceneObject> object = original->Instantiate();
    object->SetName(elementName);
    const int32_t id = object->InstanceId();
    const Handle<ElementBehaviour> element = object->AddComponent<ElementBehaviour>();

    // Not left to the destruction hook, which an element that goes before it was ever shown does not get.
    State().m_ElementBehaviourMap[id] = element;
    // The callback holds only the id, so it does not depend on the element still being there when
    // it runs.
    element->Keep(base::Subscription([id] { OnElementDestroy(id); }));

    element->Attach(luaTable);
    // Attach may run script code that destroys the element, so the handle is tested again.
    if (element) element->OnShowElement();
}

void UIManager::OnElementDestroy(int32_t instanceId) {
    State().m_ElementBehaviourMap.erase(instanceId);
}

size_t UIManager::ElementCount() {
    return State().m_ElementBehaviourMap.size();
}

void UIManager::CreateTemplateWithParent(const std::string& name, const Handle<engine::Transform>& parent,
                                         bool worldPositionStays, const lua::ScriptFunction& callback) {
    const Handle<SceneObject> original = RequestTemplate(base::ToLower(name));
    if (!original) return;
    const Handle<SceneObject> copy = original->Instantiate(parent, worldPositionStays);
    // When the copy does not keep its world position, its local scale is set to 1 whatever the
    // template had. The callback runs last and sees the final name and scale.
    if (!worldPositionStays) copy->GetTransform().SetLocalScale({1, 1, 1});
    copy->SetName(name);
    if (callback) callback.Call(copy);
}

void UIManager::AppendMainCameraRenderTexture(const Handle<engine::Texture>& texture) {
    if (const auto target = texture.As<engine::RenderTexture>()) engine::Camera::Main()->targetTexture = target;
}

void UIManager::RemoveMainCameraRenderTexture() {
    engine::Camera::Main()->targetTexture = nullptr;
}

void UIManager::Clear() {
    // The map is emptied before the loop, which walks the old content. Whatever a destruction
    // erases from the member map therefore cannot disturb the iteration, and lookups by id already
    // find nothing.
    for (const auto& [id, panel] : std::exchange(State().m_PanelBehaviourMap, {})) engine::Destroy(panel->Owner());
    State().m_PanelStateMap.clear();
    for (const auto& [id, element] : std::exchange(State().m_ElementBehaviourMap, {}))
        engine::Destroy(element->Owner());
}

}  // namespace adit::ui
