#pragma once

#include <string_view>

#include "engine/transform.h"
#include "engine/type_registry.h"

namespace adit::engine {

class Scene;

/// A named thing in a scene, made of components. One that is in no scene is a template: it never becomes active, and
/// serves to be copied.
class SceneObject final : public Object {
public:
    /// A new active root of the active scene.
    template <std::derived_from<Transform> Place = Transform>
    static Handle<SceneObject> Create(std::string name = "New Scene Object") {
        return CreateInScene(std::move(name), &MakeObject<Place>);
    }

    /// The first active object of that name, or at the end of that path. A path that starts with "/" starts at a root.
    static Handle<SceneObject> Find(std::string_view path);
    static std::vector<Handle<SceneObject>> FindAllWithTag(std::string_view tag);

    /// Copies the object with everything below it, under `parent` or into the active scene. Fields that refer to
    /// something inside the original refer to its counterpart in the copy. The copy's hooks run before this returns.
    Handle<SceneObject> Instantiate(const Handle<Transform>& parent = nullptr, bool worldPositionStays = false);

    Transform& GetTransform() const;

    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return m_Layer; }
    void SetLayer(int layer);
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { SceneRevision::Assign(m_Tag, tag); }

    /// Null for a template.
    std::shared_ptr<Scene> GetScene() const;
    bool IsTemplate() const { return GetScene() == nullptr; }

    /// The object's root, with everything below it, outlives every scene change from now on.
    void KeepAcrossScenes();

    /// On an active object the component's creation and enable hooks run before this returns. A kind of transform takes
    /// the place of the one that the object has.
    template <std::derived_from<Component> T>
    Handle<T> AddComponent() {
        return static_cast<T&>(Add(&MakeObject<T>));
    }
    Handle<Component> AddComponent(const TypeInfo& type);

    /// The transform first, then in the order added. The list itself: copy it for a walk that may run hooks.
    const std::vector<Component*>& Components() const { return m_Components; }

    /// Those of this object and of all below it, depth first.
    std::vector<Component*> ComponentsInChildren(bool includeInactive) const;

    template <class T>
    Handle<T> GetComponent() const {
        for (Component* component : m_Components)
            if (T* match = dynamic_cast<T*>(component)) return match;
        return nullptr;
    }
    Handle<Component> GetComponent(const TypeInfo& type) const;

    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return Matching<T>(m_Components);
    }

    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return Matching<T>(ComponentsInChildren(includeInactive));
    }

    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        const std::vector<Handle<T>> all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    /// On this object, or the nearest above it.
    template <class T>
    Handle<T> GetComponentInParent() const {
        for (Handle<Transform> at = GetTransform(); at; at = at->Parent())
            if (Handle<T> found = at->Owner().GetComponent<T>()) return found;
        return nullptr;
    }

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class Scenes;
    friend class Transform;

    SceneObject() = default;

    template <class T>
    static std::vector<Handle<T>> Matching(const std::vector<Component*>& components) {
        std::vector<Handle<T>> found;
        for (Component* component : components)
            if (T* match = dynamic_cast<T*>(component)) found.push_back(match);
        return found;
    }

    static Handle<SceneObject> CreateInScene(std::string name, ObjectFactory transform);

    /// A bare object with only a transform, under `parent` or in no scene. No hook runs.
    static SceneObject& CreateBare(std::string name, ObjectFactory transform, SceneObject* parent);

    /// Adds a component without running a hook.
    Component& Attach(ObjectFactory factory);
    Component& Add(ObjectFactory factory);
    void ReplaceTransform(Transform& replacement);

    SceneObject& CopyBare(SceneObject* parent, std::vector<std::pair<Object*, Object*>>& copies);
    void JoinScene(std::shared_ptr<Scene> scene);
    void RefreshActivity();
    void SpreadActivity(bool parentActive, std::vector<Component*>& affected);
    void Collect(bool includeInactive, std::vector<Component*>& components) const;
    void Dismantle() override;

    Transform* m_Transform = nullptr;
    std::vector<Component*> m_Components;
    std::shared_ptr<Scene> m_Scene;  // set on roots only
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
};

/// Every T on an active object of the loaded scenes, oldest first.
template <std::derived_from<Component> T>
std::vector<Handle<T>> FindActiveComponents() {
    std::vector<Handle<T>> found = FindAll<T>();
    std::erase_if(found, [](const Handle<T>& component) { return !component->Owner().IsActiveInHierarchy(); });
    return found;
}

}  // namespace adit::engine
