/*
 * Builds, finds, copies, switches and destroys the objects of the scene tree and the components on
 * them. World owns what is made here; the lists of components, children and roots hold plain
 * pointers, which must be taken out when an object dies. Creation links an object without running
 * hooks, and a separate step runs them once it has its place. Activity spreads downwards: the
 * flags of a whole subtree are settled first, then the affected components are synchronised.
 */
#include "engine/scene_object.h"

#include "base/error.h"
#include "engine/fields.h"
#include "engine/layers.h"
#include "engine/scenes.h"
#include "engine/world.h"

namespace adit::engine {
namespace {

/// Visits the active objects of the loaded scenes depth first, until `visit` answers true.
template <class Visit>
bool AnyActive(const std::vector<Transform*>& transforms, const Visit& visit) {
    for (Transform* transform : transforms) {
        if (!transform->Owner().IsActiveInHierarchy()) continue;
        if (visit(*transform) || AnyActive(transform->Children(), visit)) return true;
    }
    return false;
}

/// The first active object at the end of a path that starts with the name of `start`.
Handle<SceneObject> FollowActive(const Transform& start, std::string_view path) {
    // With "A/B/C", `start` must be called A, and its children are tried with "B/C". Of two
    // children named B, the second is tried when the first has no active C.
    const size_t slash = path.find('/');
    if (!start.Owner().IsActiveInHierarchy() || start.Name() != path.substr(0, slash)) return nullptr;
    if (slash == std::string_view::npos) return start.Owner();
    for (const Transform* child : start.Children())
        if (Handle<SceneObject> found = FollowActive(*child, path.substr(slash + 1))) return found;
    return nullptr;
}

}  // namespace

Handle<SceneObject> SceneObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    Handle<SceneObject> found;
    AnyActive(Scenes::Instance().AllRoots(), [&](const Transform& start) {
        // "/A/B" is matched as "A/B" against roots alone, while "A/B" may begin at any depth.
        if (!fromRoot || !start.Parent()) found = FollowActive(start, path.substr(fromRoot ? 1 : 0));
        return static_cast<bool>(found);
    });
    return found;
}

std::vector<Handle<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<Handle<SceneObject>> found;
    AnyActive(Scenes::Instance().AllRoots(), [&](Transform& transform) {
        if (transform.Owner().Tag() == tag) found.push_back(transform.Owner());
        return false;
    });
    return found;
}

Handle<SceneObject> SceneObject::CreateInScene(std::string name, ObjectFactory transform) {
    SceneObject& object = CreateBare(std::move(name), transform, nullptr);
    // A root counts as active through its scene, so it must join before the refresh; otherwise it
    // would stay inactive.
    object.JoinScene(Scenes::Instance().Active());
    object.RefreshActivity();
    return object;
}

// The links are set by hand, so the object stays inactive until a caller refreshes it. `transform`
// must make a kind of Transform, because Attach then sets m_Transform, which is followed below.
SceneObject& SceneObject::CreateBare(std::string name, ObjectFactory transform, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject& object = *owned;
    World::Instance().Adopt(std::move(owned));
    object.SetName(std::move(name));
    object.Attach(transform);
    if (parent) {
        object.m_Transform->m_Parent = parent->m_Transform;
        parent->m_Transform->m_Children.push_back(object.m_Transform);
    }
    return object;
}

Handle<SceneObject> SceneObject::Instantiate(const Handle<Transform>& parent, bool worldPositionStays) {
    const Transform& original = GetTransform();
    std::vector<std::pair<Object*, Object*>> copies;
    SceneObject& copy = CopyBare(nullptr, copies);
    const ObjectMap counterparts(copies.begin(), copies.end());
    // Fields are copied in a second pass, when every twin exists, because a field may refer to an
    // object further down the tree.
    for (const auto& [from, to] : copies) CopyFields(*from, *to, counterparts);

    // Local values hold only under the old parent. Without a new parent, or when the world
    // position is to stay, the copy takes the world values: a child at 1 under an unrotated,
    // unscaled parent at 10 gets 11.
    if (original.m_Parent && (!parent || worldPositionStays)) {
        copy.m_Transform->SetLocalPosition(original.Position());
        copy.m_Transform->SetLocalRotation(original.Rotation());
        copy.m_Transform->SetLocalScale(original.WorldScale());
    }

    // The copy becomes active only in its final place, so that its hooks see their parent.
    const Handle<SceneObject> handle = copy;
    // While this flag is off, joining the scene and moving under the parent cannot make the copy
    // active. SetActive below takes the wanted state from the original.
    copy.m_ActiveSelf = false;
    copy.JoinScene(Scenes::Instance().Active());
    try {
        copy.m_Transform->SetParent(parent, worldPositionStays);
    } catch (...) {
        DestroyImmediate(handle);
        throw;
    }
    if (handle) copy.SetActive(m_ActiveSelf);
    return handle;
}

SceneObject& SceneObject::CopyBare(SceneObject* parent, std::vector<std::pair<Object*, Object*>>& copies) {
    SceneObject& copy = CreateBare(Name(), m_Transform->m_Factory, parent);
    copy.m_ActiveSelf = m_ActiveSelf;
    copy.m_Layer = m_Layer;
    copy.m_Tag = m_Tag;
    copy.m_Transform->m_LocalPosition = m_Transform->m_LocalPosition;
    copy.m_Transform->m_LocalRotation = m_Transform->m_LocalRotation;
    copy.m_Transform->m_LocalScale = m_Transform->m_LocalScale;
    copies.emplace_back(this, &copy);

    for (Component* component : m_Components) {
        // CreateBare has already made the transform's twin, so only the other components are
        // attached. m_Enabled is set directly, which runs no hook.
        Component& twin = component == m_Transform ? *copy.m_Transform : copy.Attach(component->m_Factory);
        twin.m_Enabled = component->m_Enabled;
        copies.emplace_back(component, &twin);
    }
    for (Transform* child : m_Transform->m_Children) child->Owner().CopyBare(&copy, copies);
    return copy;
}

Transform& SceneObject::GetTransform() const {
    // Dismantle leaves m_Transform pointing at a retired transform, so life is checked before the
    // pointer is followed.
    if (!IsAlive()) detail::ThrowMissing(typeid(SceneObject), true);
    return *m_Transform;
}

void SceneObject::SetActive(bool active) {
    SceneRevision::Assign(m_ActiveSelf, active);
    RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) throw base::Error("there is no layer {}", layer);
    SceneRevision::Assign(m_Layer, layer);
}

std::shared_ptr<Scene> SceneObject::GetScene() const {
    return GetTransform().Root().Owner().m_Scene;
}

void SceneObject::KeepAcrossScenes() {
    SceneObject& root = GetTransform().Root().Owner();
    if (root.m_Scene) root.JoinScene(Scenes::Instance().Kept());
}

// Changes m_Scene and the root lists but no activity flag: a caller that gives a root its first
// scene must see to the activity itself.
void SceneObject::JoinScene(std::shared_ptr<Scene> scene) {
    if (scene == m_Scene) return;
    if (m_Scene) std::erase(m_Scene->m_Roots, m_Transform);
    m_Scene = std::move(scene);
    if (m_Scene) m_Scene->m_Roots.push_back(m_Transform);
}

Handle<Component> SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) throw base::Error("a {} cannot be added to a scene object", type.fullName);
    return Add(type.create);
}

Component& SceneObject::Add(ObjectFactory factory) {
    // Dismantle finishes a snapshot of the components, so one that a hook added meanwhile would be
    // retired without Finish.
    if (IsDying()) throw base::Error("cannot add a component to \"{}\": it is being destroyed", Name());
    if (factory == m_Transform->m_Factory || factory == &MakeObject<Transform>) return *m_Transform;
    Component& component = Attach(factory);
    component.Synchronise();
    return component;
}

Component& SceneObject::Attach(ObjectFactory factory) {
    std::unique_ptr<Object> owned = factory();
    auto& component = static_cast<Component&>(*owned);
    World::Instance().Adopt(std::move(owned));
    component.m_Owner = *this;
    component.m_Factory = factory;
    SceneRevision::Advance();
    if (auto* transform = dynamic_cast<Transform*>(&component))
        ReplaceTransform(*transform);
    else
        m_Components.push_back(&component);
    return component;
}

void SceneObject::ReplaceTransform(Transform& replacement) {
    SceneRevision::Advance();
    Transform* old = m_Transform;
    if (!old) {
        m_Transform = &replacement;
        return m_Components.push_back(&replacement);
    }

    const Vector3 position = old->LocalPosition();
    // The replacement takes the same slot, so the order of siblings holds. This must come before
    // m_Parent is cleared, while the right list can still be found; the root of a template is in
    // none.
    if (old->m_Parent || m_Scene) old->Siblings()[static_cast<size_t>(old->SiblingIndex())] = &replacement;
    m_Components.front() = m_Transform = &replacement;
    replacement.m_Parent = std::exchange(old->m_Parent, nullptr);
    replacement.m_Children = std::exchange(old->m_Children, {});
    for (Transform* child : replacement.m_Children) child->m_Parent = &replacement;
    replacement.m_LocalRotation = old->m_LocalRotation;
    replacement.m_LocalScale = old->m_LocalScale;
    replacement.SetLocalPosition(position);

    World::Instance().Retire(*old);
    old->Finish();
}

Handle<Component> SceneObject::GetComponent(const TypeInfo& type) const {
    for (Component* component : m_Components)
        if (type.accepts(*component)) return component;
    return nullptr;
}

std::vector<Component*> SceneObject::ComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> components;
    if (IsAlive()) Collect(includeInactive, components);
    return components;
}

// Tests each child's own flag, not its activity in the hierarchy, so a search below a template or
// an inactive object still finds components.
void SceneObject::Collect(bool includeInactive, std::vector<Component*>& components) const {
    components.insert(components.end(), m_Components.begin(), m_Components.end());
    for (const Transform* child : m_Transform->m_Children)
        if (includeInactive || child->Owner().m_ActiveSelf) child->Owner().Collect(includeInactive, components);
}

void SceneObject::RefreshActivity() {
    if (!IsAlive()) return;

    // All flags are settled before the first hook runs, because a hook may change the hierarchy.
    const Transform* parent = m_Transform->m_Parent;
    std::vector<Component*> affected;
    SpreadActivity(parent ? parent->Owner().m_ActiveInHierarchy : m_Scene != nullptr, affected);
    for (Component* component : affected) component->Synchronise();
}

void SceneObject::SpreadActivity(bool parentActive, std::vector<Component*>& affected) {
    const bool active = parentActive && m_ActiveSelf && !IsDying();
    // Everything below depends on this flag and on flags of its own, so an unchanged one ends the
    // descent.
    if (active == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = active;
    SceneRevision::Advance();
    affected.insert(affected.end(), m_Components.begin(), m_Components.end());
    for (const Transform* child : m_Transform->m_Children) child->Owner().SpreadActivity(active, affected);
}

// For a dying object the refresh turns the whole subtree off while it is still linked. The
// components are finished from a copy of the list, since a hook may change it.
void SceneObject::Dismantle() {
    RefreshActivity();
    for (Component* component : std::vector(m_Components)) component->Finish();

    while (!m_Transform->m_Children.empty()) {
        Transform& child = *m_Transform->m_Children.front();
        // A child that is dying already is further up the stack: its hook is what destroys this object.
        if (child.Owner().IsDying())
            child.Detach();
        else
            World::Instance().DestroyNow(child.Owner());
    }

    // Read before Detach cuts the link. The parent is told last, when this object has left the
    // tree.
    Transform* parent = m_Transform->m_Parent;
    m_Transform->Detach();
    for (Component* component : std::exchange(m_Components, {})) World::Instance().Retire(*component);
    World::Instance().Retire(*this);
    if (parent) parent->NotifyChildrenChanged();
}

}  // namespace adit::engine
