#pragma once

#include "engine/scene_object.h"

namespace adit::api {

/// Operations that the scripts call as methods of a scene object. The shortcuts of cameras, images and the like are
/// with the tables of those classes.
struct Casual_LuaShortcut {
    /// On the object and below it, but for what is on "TransparentFX", with all below that.
    static void layerLuaSet(const engine::Handle<engine::SceneObject>& object, int layer);

    /// Depth first, from the object itself.
    static std::pair<bool, engine::Handle<engine::SceneObject>> FindWithTagLua(engine::SceneObject& object,
                                                                               std::string_view tag);

    static void SetActiveLua(const engine::Handle<engine::SceneObject>& object, bool active);

    /// Detaches them now, and destroys them at the end of the frame.
    static void DestroyChildren(engine::SceneObject& object, bool disabledOnly);

    /// Moves the object to the centre of the box around its renderers, and its children back by as much. With no
    /// renderer nothing moves.
    static void FindBoundsCenter(engine::SceneObject& object);

    /// The object's T, which is added when it is missing.
    template <class T>
    static engine::Handle<T> TryGetComponent(engine::SceneObject& object) {
        const engine::Handle<T> found = object.GetComponent<T>();
        return found ? found : object.AddComponent<T>();
    }
};

}  // namespace adit::api
