/*
 * Publishes the object model to Lua: the Object base, components, scene objects, transforms, text
 * assets and routine handles. ExportObjects registers Object first and then the types built on it.
 * WithLookups adds one set of component searches to both SceneObject and Component, using ObjectOf
 * to reach the scene object from either. Those searches filter by a TypeInfo that the script
 * passes in, and results are returned as handles.
 */
#include <glm/gtc/quaternion.hpp>

#include "api/exports.h"
#include "engine/asset_library.h"
#include "engine/scenes.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;

// Returns its argument, so that WithLookups can write ObjectOf(self) for either type and let
// overload resolution choose.
SceneObject& ObjectOf(SceneObject& object) {
    return object;
}

// A component stands for the scene object that owns it, so a search started on a component covers
// its siblings too.
SceneObject& ObjectOf(Component& component) {
    return component.Owner();
}

// Keeps the matches in their original order and wraps them in handles; no match gives an empty
// list. The pointers are dereferenced, so the input must not contain null.
std::vector<Handle<Component>> OfType(const std::vector<Component*>& components, const TypeInfo& type) {
    std::vector<Handle<Component>> found;
    for (Component* component : components)
        if (type.accepts(*component)) found.push_back(component);
    return found;
}

/// A scene object and each of its components answer these alike.
template <class T>
lua::ClassExport<T> WithLookups(lua::ClassExport<T> table) {
    using Inactive = std::optional<bool>;
    // The table is taken and returned by value so that callers can go on chaining their own
    // members. In the searches over children, a missing inactive flag means false.
    return table.Property("transform", [](T& self) -> Transform& { return self.GetTransform(); })
        .Method("GetComponent", [](T& self, const TypeInfo& type) { return ObjectOf(self).GetComponent(type); })
        .Method("GetComponents",
                [](T& self, const TypeInfo& type) { return OfType(ObjectOf(self).Components(), type); })
        .Method("GetComponentsInChildren",
                [](T& self, const TypeInfo& type, Inactive inactive) {
                    return OfType(ObjectOf(self).ComponentsInChildren(inactive.value_or(false)), type);
                })
        .Method("GetComponentInChildren",
                [](T& self, const TypeInfo& type, Inactive inactive) {
                    // The whole subtree is collected before the first match is taken, so this
                    // costs as much as GetComponentsInChildren, and "first" means first in the
                    // order of ComponentsInChildren. No match gives an empty handle.
                    const auto all = OfType(ObjectOf(self).ComponentsInChildren(inactive.value_or(false)), type);
                    return all.empty() ? nullptr : all.front();
                })
        .Method("GetComponentInParent", [](T& self, const TypeInfo& type) {
            Handle<Component> found;
            // The walk starts at the object's own transform, so a match on the object itself wins
            // over one on a parent. It stops at the first match or when Parent() is empty past the
            // root, in which case found is still empty.
            for (Handle<Transform> at = self.GetTransform(); at && !found; at = at->Parent())
                found = at->Owner().GetComponent(type);
            return found;
        });
}

void ExportSceneObject(const lua::Scope& scope) {
    // Two constructors let a script create an object with or without a name.
    WithLookups(scope.Class<SceneObject, Object>("SceneObject"))
        .Constructor([] { return SceneObject::Create(); })
        .Constructor([](const std::string& name) { return SceneObject::Create(name); })
        .Static<&SceneObject::Find>("Find")
        .Static<&SceneObject::FindAllWithTag>("FindAllWithTag")
        .Property<&SceneObject::IsActiveSelf>("activeSelf")
        .Property<&SceneObject::IsActiveInHierarchy>("activeInHierarchy")
        .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
        .Property<&SceneObject::Tag, &SceneObject::SetTag>("tag")
        .Property<&SceneObject::GetScene>("scene")
        .Method<&SceneObject::SetActive>("SetActive")
        .Method<&SceneObject::KeepAcrossScenes>("KeepAcrossScenes")
        .Method("AddComponent", [](SceneObject& self, const TypeInfo& type) { return self.AddComponent(type); })
        .Method("Instantiate",
                [](SceneObject& self, std::optional<Handle<Transform>> parent, std::optional<bool> worldPositionStays) {
                    // With no arguments the copy gets no parent, and worldPositionStays is false.
                    // The default in Transform's SetParent is the opposite, so pass the flag where
                    // it matters.
                    return self.Instantiate(parent.value_or(nullptr), worldPositionStays.value_or(false));
                });
}

void ExportTransform(const lua::Scope& scope) {
    using T = Transform;
    // Euler angles are converted from the rotation on read and replace the whole rotation on
    // write. The angles read back may therefore differ from those written while describing the
    // same turn.
    scope.Class<T, Component>("Transform")
        .Property(
            "parent", [](T& self) { return self.Parent(); },
            [](T& self, const Handle<T>& parent) { self.SetParent(parent); })
        .Property<&T::Root>("root")
        .Property<&T::ChildCount>("childCount")
        .Property<&T::Position, &T::SetPosition>("position")
        .Property<&T::Rotation, &T::SetRotation>("rotation")
        .Property<&T::LocalPosition, &T::SetLocalPosition>("localPosition")
        .Property<&T::LocalRotation, &T::SetLocalRotation>("localRotation")
        .Property<&T::LocalScale, &T::SetLocalScale>("localScale")
        .Property<&T::WorldScale>("worldScale")
        .Property(
            "eulerAngles", [](T& self) { return ToEuler(self.Rotation()); },
            [](T& self, const Vector3& angles) { self.SetRotation(FromEuler(angles)); })
        .Property(
            "localEulerAngles", [](T& self) { return ToEuler(self.LocalRotation()); },
            [](T& self, const Vector3& angles) { self.SetLocalRotation(FromEuler(angles)); })
        .Property<&T::Right>("right")
        .Property<&T::Up>("up")
        .Property<&T::Forward>("forward")
        .Method("SetParent",
                [](T& self, const Handle<T>& parent, std::optional<bool> worldPositionStays) {
                    // Leaving the flag out means true here. The parent property calls SetParent
                    // with the parent alone and so uses the default of the C++ method.
                    self.SetParent(parent, worldPositionStays.value_or(true));
                })
        .Method<&T::Child>("GetChild")
        .Method<&T::Find>("Find")
        .Method<&T::IsChildOf>("IsChildOf")
        .Method<&T::SiblingIndex>("GetSiblingIndex")
        .Method<&T::SetSiblingIndex>("SetSiblingIndex")
        .Method("LookAt", [](T& self, const Vector3& target) { self.LookAt(target); })
        .Method<&T::TransformPoint>("TransformPoint")
        .Method<&T::InverseTransformPoint>("InverseTransformPoint");
}

}  // namespace

void ExportObjects() {
    const lua::Scope scope("Engine");
    // Scripts meet TypeInfo as the result of GetType and as the argument of the component
    // searches, and can read just its full name.
    lua::Scope::Unpublished<TypeInfo>("type").ReadOnlyField<&TypeInfo::fullName>("fullName");

    // GetType looks up typeid of the object behind the reference, so a Transform held as an Object
    // reports Transform and not the base. A missing delay for Destroy counts as 0.
    scope.Class<Object>("Object")
        .Property<&Object::Name, &Object::SetName>("name")
        .Property<&Object::InstanceId>("instanceId")
        .Method("GetType", [](Object& self) { return TypeRegistry::Instance().Find(typeid(self)); })
        .Static("Destroy",
                [](const Handle<Object>& object, std::optional<float> delay) { Destroy(object, delay.value_or(0)); })
        .Static<&DestroyImmediate>("DestroyImmediate");

    // Classes that name Component as their base are registered separately and do not repeat these
    // lookups.
    WithLookups(scope.Class<Component, Object>("Component"))
        .Property<&Component::Owner>("sceneObject")
        .Property<&Component::IsEnabled, &Component::SetEnabled>("enabled")
        .Property<&Component::IsActiveAndEnabled>("isActiveAndEnabled");

    ExportSceneObject(scope);
    ExportTransform(scope);

    // Both names call the same getter and give the same value. Lua strings may hold arbitrary
    // bytes, zeros included, so text and binary content can share one form.
    scope.Class<TextAsset, Object>("TextAsset")
        .Property<&TextAsset::Content>("text")
        .Property<&TextAsset::Content>("bytes");

    // Scripts can ask whether the routine is still waiting and can stop it; no constructor is
    // registered.
    lua::Scope::Unpublished<RoutineHandle>("Engine.StepRoutine")
        .Property<&RoutineHandle::KeepWaiting>("keepWaiting")
        .Method<&RoutineHandle::Stop>("Stop");
}

}  // namespace adit::api
