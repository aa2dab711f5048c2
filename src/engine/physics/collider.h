#pragma once

#include "engine/component.h"
#include "engine/physics/shape.h"

namespace adit::engine {

/// A solid that rays hit and triggers notice, while it is enabled. It pushes nothing.
class Collider : public Component {
public:
    /// A trigger reports the colliders that enter it. Rays hit it like any other.
    bool isTrigger = false;

    /// In the object's own space.
    Vector3 center;

    virtual Shape WorldShape() const = 0;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }

    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    Shape WorldShape() const override;
    void Describe(Fields& fields) override;
};

/// It stays a sphere: the largest of its object's scales counts.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    Shape WorldShape() const override;
    void Describe(Fields& fields) override;
};

/// A second base for a component that wants to hear of trigger entry.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    /// A collider of its object has begun to overlap `other`, and one of the two is a trigger.
    virtual void OnTriggerEnter(Collider& other) = 0;
};

}  // namespace adit::engine
