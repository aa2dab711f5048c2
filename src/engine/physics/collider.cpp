/*
 * Keeps the list of enabled colliders up to date and works out their shapes in world space. Shapes
 * are computed from the transform at each call, so they follow the object without being told.
 */
#include "engine/physics/collider.h"

#include "base/statics.h"
#include "engine/enabled.h"
#include "engine/fields.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"

namespace adit::engine {

void Collider::Describe(Fields& fields) {
    fields("isTrigger", isTrigger)("center", center);
}

void Collider::OnEnable() {
    Enabled<Collider>::Add(*this);
    base::Static<Physics>();  // The first collider starts the search for contacts.
}

void Collider::OnDisable() {
    Enabled<Collider>::Remove(*this);
    base::Static<Physics>().ForgetContacts(*this);
}

// The absolute value keeps half sizes positive under a mirroring scale: a size of 2 at scale -3
// gives 3.
Shape BoxCollider::WorldShape() const {
    const Transform& transform = GetTransform();
    return {Shape::Kind::Box, transform.TransformPoint(center), transform.Rotation(),
            glm::abs(size * transform.WorldScale()) / 2.f};
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("size", size);
}

Shape SphereCollider::WorldShape() const {
    const Transform& transform = GetTransform();
    // A radius of 0.5 at scale (1, -4, 2) reaches 0.5, 2 and 1, so the sphere's radius is 2.
    const Vector3 reach = glm::abs(transform.WorldScale() * radius);
    return {Shape::Kind::Sphere, transform.TransformPoint(center), Quaternion(),
            Vector3(std::max({reach.x, reach.y, reach.z}))};
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", radius);
}

}  // namespace adit::engine
