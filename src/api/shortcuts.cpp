/*
 * Implements the scene object shortcuts and adds them to the engine's own classes, so that scripts
 * call them as methods of the object. Layer setting and tag search recurse through the children,
 * while DestroyChildren handles direct children only. ExportShortcuts binds these functions and
 * adds a null test and two ways of destroying an object.
 */
#include "api/shortcuts.h"

#include "api/exports.h"
#include "engine/layers.h"
#include "engine/render/renderer.h"
#include "lua/export.h"

namespace adit::api {

using engine::Handle;
using engine::SceneObject;
using engine::Transform;

void Casual_LuaShortcut::layerLuaSet(const Handle<SceneObject>& object, int layer) {
    // This reads the layer the object has on entry, so it has to come before SetLayer. An empty
    // handle ends the call here.
    if (!object || object->Layer() == engine::Layers::NameToLayer("TransparentFX")) return;
    object->SetLayer(layer);
    for (Transform* child : object->GetTransform().Children()) layerLuaSet(child->Owner(), layer);
}

std::pair<bool, Handle<SceneObject>> Casual_LuaShortcut::FindWithTagLua(SceneObject& object, std::string_view tag) {
    // The object itself is tested before its children, and the first match ends the whole search.
    if (object.Tag() == tag) return {true, object};
    for (Transform* child : object.GetTransform().Children())
        if (auto found = FindWithTagLua(child->Owner(), tag); found.first) return found;
    return {false, nullptr};
}

void Casual_LuaShortcut::SetActiveLua(const Handle<SceneObject>& object, bool active) {
    // Compares the object's own flag, and makes no call when it already has the wanted value.
    if (object && object->IsActiveSelf() != active) object->SetActive(active);
}

void Casual_LuaShortcut::DestroyChildren(SceneObject& object, bool disabledOnly) {
    // Works on a local list, because detaching a child changes the parent's children during the
    // loop.
    std::vector<Transform*> children = object.GetTransform().Children();
    // Drops the active children from the list, so with one active and one inactive child only the
    // inactive one is destroyed.
    if (disabledOnly) std::erase_if(children, [](const Transform* child) { return child->Owner().IsActiveSelf(); });
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->IsAlive()) continue;
        const Handle<SceneObject> doomed = (*child)->Owner();
        (*child)->SetParent(nullptr);
        engine::Destroy(doomed);
    }
}

void Casual_LuaShortcut::FindBoundsCenter(SceneObject& object) {
    const auto renderers = object.GetComponentsInChildren<engine::Renderer>();
    if (renderers.empty()) return;

    Transform& transform = object.GetTransform();
    const engine::Vector3 position = transform.LocalPosition();
    const engine::Quaternion rotation = transform.LocalRotation();
    const engine::Vector3 scale = transform.LocalScale();
    // Puts the object at the origin, unrotated and at unit scale, so that the centre measured
    // below is an offset from the object and not a place in the world.
    transform.SetPosition({});
    transform.SetRotation({});
    transform.SetLocalScale({1, 1, 1});
    // Starts from a real renderer's box, since a default one could pull in a point where nothing
    // is drawn. Adding the first box again in the loop changes nothing.
    engine::Bounds bounds = renderers.front()->WorldBounds();
    for (const auto& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);

    // The two moves cancel out for the children. With an unrotated, unscaled object at x = 10 and
    // a centre of 2, a child at 13 goes to 11, the object goes to 12, and that carries the child
    // back to 13.
    for (Transform* child : transform.Children()) child->SetPosition(child->Position() - bounds.center);
    transform.SetPosition(transform.Position() + bounds.center);
}

void ExportShortcuts() {
    using Shortcut = Casual_LuaShortcut;
    lua::Scope::Extend<engine::Object>().Method("IsNil", [](const Handle<engine::Object>& object) { return !object; });

    lua::Scope::Extend<SceneObject>()
        .Method("TryDestroy", [](const Handle<SceneObject>& object,
                                 std::optional<float> delay) { engine::Destroy(object, delay.value_or(0)); })
        .Method("TryDestroyImmediate",
                [](const Handle<SceneObject>& object, std::optional<bool> allowDestroyingAssets) {
                    // A template is destroyed only when the script passes true; with false or no
                    // argument this throws before anything is touched.
                    if (object && object->IsTemplate() && !allowDestroyingAssets.value_or(false))
                        throw base::Error("\"{}\" is an asset, and destroying assets was not allowed", object->Name());
                    engine::DestroyImmediate(object);
                })
        .Method<&Shortcut::layerLuaSet>("layerLuaSet")
        .Method<&Shortcut::FindWithTagLua>("FindWithTagLua")
        .Method<&Shortcut::FindBoundsCenter>("FindBoundsCenter")
        .Method<&Shortcut::SetActiveLua>("SetActiveLua")
        .Method<&Shortcut::DestroyChildren>("DestroyChildren");
}

}  // namespace adit::api
