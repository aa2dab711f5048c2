/*
 * Keeps the tree of transforms and converts between local and world space. Only local values are
 * stored: world values are worked out on each call by recursing through the parents, so a moved
 * parent carries its children along without any update. A transform is listed either by its parent
 * or, outside templates, among the roots of its scene, and SetParent and Detach keep those lists
 * in step with m_Parent. SetParent runs the component hooks only after the new links and local
 * values are in place.
 */
#include "engine/transform.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "base/error.h"
#include "engine/scene_object.h"
#include "engine/scenes.h"

namespace adit::engine {
namespace {

// Every walk over the hierarchy recurses, so its depth must be bounded.
constexpr int kMaxDepth = 512;

// An axis whose scale is 0 gives 0 instead of infinity or NaN: (4, 6, 5) by (2, 0, 1) is (2, 0,
// 5).
Vector3 Divided(const Vector3& value, const Vector3& scale) {
    const auto part = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {part(value.x, scale.x), part(value.y, scale.y), part(value.z, scale.z)};
}

}  // namespace

Transform& Transform::Root() {
    return m_Parent ? m_Parent->Root() : *this;
}

// All the checks come before the first change, so a refused move leaves the hierarchy as it was.
void Transform::SetParent(const Handle<Transform>& newParent, bool worldPositionStays) {
    Transform* parent = newParent.Get();
    if (parent == m_Parent) return;
    SceneObject& owner = Owner();
    if (owner.IsDying() || (parent && parent->Owner().IsDying()))
        throw base::Error("cannot move \"{}\": it, or its new parent, is being destroyed", Name());
    if (parent && parent->IsChildOf(*this)) throw base::Error("cannot move \"{}\" below itself", Name());
    if (parent && parent->Owner().IsTemplate() != owner.IsTemplate())
        throw base::Error("cannot move \"{}\" between a template and a scene", Name());
    // Height() counts this transform's own level, so a leaf moved below a parent that has two
    // ancestors comes to 1 + 3 = 4.
    int depth = Height();
    for (const Transform* above = parent; above; above = above->m_Parent) ++depth;
    if (depth > kMaxDepth) throw base::Error("cannot move \"{}\": the hierarchy would be too deep", Name());

    // The world values depend on the old parent and must be read before Detach(). The scene is
    // kept for the same reason: Detach() takes a root out of it.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = WorldScale();
    Transform* oldParent = m_Parent;
    const std::shared_ptr<Scene> scene = owner.GetScene();

    Detach();
    m_Parent = parent;
    SceneRevision::Advance();
    if (parent)
        parent->m_Children.push_back(this);
    else
        owner.JoinScene(scene);

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 below a parent of 3 becomes a local 2. Where the parent's scale is 0,
        // the local scale becomes 0 and the old one is lost.
        SetLocalScale(parent ? Divided(scale, parent->WorldScale()) : scale);
    }

    owner.RefreshActivity();
    for (Component* component : owner.ComponentsInChildren(true))
        if (component->m_Created && !component->m_Finished) component->Invoke([&] { component->OnParentChanged(); });
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
}

Transform& Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw base::Error("\"{}\" has no child {}", Name(), index);
    return *m_Children[static_cast<size_t>(index)];
}

// Takes one name off the path in each round. The first child that matches the last name is the
// answer; for an earlier name, each child of that name is searched for the rest. With two children
// "A" of which only the second holds "B", "A/B" is still found.
Handle<Transform> Transform::Find(std::string_view path) {
    // Siblings may share a name, so a branch that leads nowhere does not end the search.
    for (Transform* at = this; at;) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        path.remove_prefix(last ? path.size() : slash + 1);
        if (name.empty() || name == "." || name == "..") {
            // Above a root there is nothing, so the result is empty whether or not more of the
            // path follows.
            if (name == "..") at = at->m_Parent;
            if (last) return at;
            continue;
        }
        Transform* next = nullptr;
        for (Transform* child : at->m_Children) {
            if (child->Name() != name) continue;
            if (last) return child;
            // A rest with ".." can climb out of the child again, which a nested search could not
            // continue among the siblings here. The walk stays in this loop and commits to the
            // first match. The test is for the characters, so a name such as "a..b" has the same
            // effect.
            if (path.find("..") != std::string_view::npos) {
                next = child;
                break;
            }
            if (Handle<Transform> found = child->Find(path)) return found;
        }
        at = next;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (m_Parent && m_Parent->IsChildOf(ancestor));
}

std::vector<Transform*>& Transform::Siblings() const {
    if (m_Parent) return m_Parent->m_Children;
    if (Owner().IsTemplate()) throw base::Error("the template \"{}\" has no siblings", Name());
    return Owner().GetScene()->m_Roots;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts in the list without this transform: in A, B, C, moving A to 1 gives B, A, C.
void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& siblings = Siblings();
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
    SceneRevision::Advance();
    if (m_Parent) m_Parent->NotifyChildrenChanged();
}

// Rounding in products of rotations would otherwise build up, and turning a vector by a quaternion
// expects unit length.
void Transform::SetLocalRotation(const Quaternion& rotation) {
    SceneRevision::Assign(m_LocalRotation, glm::normalize(rotation));
}

Vector3 Transform::Position() const {
    return m_Parent ? m_Parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::WorldScale() const {
    return m_Parent ? m_Parent->WorldScale() * m_LocalScale : m_LocalScale;
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    SetRotation(LookRotation(target - Position(), up));
}

Matrix4 Transform::LocalToWorld() const {
    return m_Parent ? m_Parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    const Vector3 inParent = LocalPosition() + m_LocalRotation * (localPoint * m_LocalScale);
    return m_Parent ? m_Parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint() in the opposite order, from the root down: first the offset, then the
// rotation, then the scale. With position 10, scale 2 and no rotation, 16 becomes 3.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(worldPoint) : worldPoint;
    return Divided(glm::inverse(m_LocalRotation) * (inParent - LocalPosition()), m_LocalScale);
}

void Transform::CheckDestructible() const {
    throw base::Error("the transform of \"{}\" cannot be destroyed without its object", Name());
}

int Transform::Height() const {
    int below = 0;
    for (const Transform* child : m_Children) below = std::max(below, child->Height());
    return below + 1;
}

// Afterwards no list holds the transform, so a caller that keeps it must link it again, as
// SetParent does.
void Transform::Detach() {
    SceneRevision::Advance();
    if (m_Parent)
        std::erase(std::exchange(m_Parent, nullptr)->m_Children, this);
    else
        Owner().JoinScene(nullptr);
}

void Transform::NotifyChildrenChanged() {
    if (!IsAlive()) return;
    // The list is copied because a hook may add or remove components while it is walked.
    for (Component* component : std::vector(Owner().Components()))
        if (component->m_Created && !component->m_Finished) component->Invoke([&] { component->OnChildrenChanged(); });
}

}  // namespace adit::engine
