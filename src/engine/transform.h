#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/scene_revision.h"

namespace adit::engine {

/// A scene object's place: its position, rotation and scale, its parent and its children. Every object has exactly one.
class Transform : public Component {
public:
    Handle<Transform> Parent() const { return m_Parent; }
    Transform& Root();

    /// An empty parent makes the object a root. A parent below the object itself is an error.
    void SetParent(const Handle<Transform>& parent, bool worldPositionStays = true);

    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform& Child(int index) const;

    /// The list itself: copy it for a walk that may change the hierarchy or run hooks.
    const std::vector<Transform*>& Children() const { return m_Children; }

    /// The descendant at a path such as "Scale/Agent", active or not. ".." is the parent, "." and "" stay.
    Handle<Transform> Find(std::string_view path);

    /// True for the transform itself, too.
    bool IsChildOf(const Transform& ancestor) const;

    int SiblingIndex() const;

    /// The index is clamped.
    void SetSiblingIndex(int index);

    virtual Vector3 LocalPosition() const { return m_LocalPosition; }
    virtual void SetLocalPosition(const Vector3& position) { SceneRevision::Assign(m_LocalPosition, position); }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale) { SceneRevision::Assign(m_LocalScale, scale); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);

    /// The product of the scales from the root down.
    Vector3 WorldScale() const;

    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    void LookAt(const Vector3& target, const Vector3& up = {0, 1, 0});

    Matrix4 LocalMatrix() const { return Compose(LocalPosition(), m_LocalRotation, m_LocalScale); }
    Matrix4 LocalToWorld() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;

    /// Along an axis whose scale is 0 the answer is 0.
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;

protected:
    void CheckDestructible() const override;

private:
    friend class SceneObject;

    std::vector<Transform*>& Siblings() const;
    int Height() const;
    void Detach();
    void NotifyChildrenChanged();

    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale{1, 1, 1};
};

}  // namespace adit::engine
