/*
 * Finds where rays enter boxes and spheres, and whether two such solids overlap. Intersect and
 * Overlaps first turn away shapes that are not finite, then pick a helper by kind. Rays and
 * spheres are moved into a box's own frame by the conjugate of its rotation, which undoes the
 * rotation only if the quaternion has length 1. Solids that just touch count as overlapping.
 */
#include "engine/physics/shape.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace adit::engine {
namespace {

// Finds the point of the ray closest to the centre, then steps back by half the chord. With radius
// 1 and a centre 5 ahead and 0.6 aside, the half chord is the root of 1 - 0.36, which is 0.8, and
// the distance is 4.2.
std::optional<Shape::Entry> EnterSphere(const Shape& sphere, const Ray& ray) {
    const Vector3 toCenter = sphere.center - ray.origin;
    const float nearest = glm::dot(toCenter, ray.direction);
    const Vector3 aside = toCenter - ray.direction * nearest;
    const float halfChordSquared = sphere.extents.x * sphere.extents.x - glm::dot(aside, aside);
    // Written as a negation so that a NaN counts as a miss too.
    if (!(halfChordSquared >= 0)) return std::nullopt;

    const float distance = nearest - std::sqrt(halfChordSquared);
    // A negative distance means that the ray starts inside the sphere or beyond it.
    if (!(distance >= 0)) return std::nullopt;
    return Shape::Entry{distance, Normalized(ray.PointAt(distance) - sphere.center)};
}

// Treats the box as three pairs of parallel planes; the ray is inside while it is between all
// three. From (-5, 0.5, 0) along x, a box of extents 1 at the origin is entered at 4 and left at
// 6, with the normal (-1, 0, 0).
std::optional<Shape::Entry> EnterBox(const Shape& box, const Ray& ray) {
    const Quaternion toLocal = glm::conjugate(box.rotation);
    const Vector3 origin = toLocal * (ray.origin - box.center);
    const Vector3 direction = toLocal * ray.direction;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of planes, the ray is between them along its whole length or
        // nowhere, and the division below would be by zero.
        if (direction[axis] == 0) {
            if (!(std::abs(origin[axis]) <= box.extents[axis])) return std::nullopt;
            continue;
        }
        // The side that the ray meets first: the negative one when it moves in the positive
        // direction.
        const float face = direction[axis] > 0 ? -1.f : 1.f;
        const float reached = (face * box.extents[axis] - origin[axis]) / direction[axis];
        leave = std::min(leave, (-face * box.extents[axis] - origin[axis]) / direction[axis]);
        // The last pair of planes to be entered decides the distance and the normal.
        if (reached > enter) {
            enter = reached;
            normal = Vector3();
            normal[axis] = face;
        }
    }
    // A start inside gives a negative `enter`; a ray that passes by leaves one pair before it
    // enters another.
    if (!(enter >= 0 && enter <= leave)) return std::nullopt;
    return Shape::Entry{enter, box.rotation * normal};
}

bool BoxMeetsSphere(const Shape& box, const Shape& sphere) {
    // Clamping gives the point of the box nearest to the sphere's centre. A centre inside is its
    // own nearest point, at distance 0.
    const Vector3 center = glm::conjugate(box.rotation) * (sphere.center - box.center);
    return glm::distance(center, glm::clamp(center, -box.extents, box.extents)) <= sphere.extents.x;
}

/// Two boxes are apart exactly when their shadows are on one of 15 axes: their own, and the cross products of those.
bool BoxMeetsBox(const Shape& a, const Shape& b) {
    const glm::mat3 axesA = glm::mat3_cast(a.rotation);
    const glm::mat3 axesB = glm::mat3_cast(b.rotation);
    const auto separates = [&](const Vector3& axis) {
        // Parallel edges have a cross product near zero, which is no direction to test along.
        // Longer axes need no normalising, since both sides of the comparison scale alike.
        if (glm::dot(axis, axis) < 1e-8f) return false;
        // A vector times a matrix gives its dot product with each column, here the box's axes;
        // weighted by the extents they add up to half the box's shadow.
        const float reach = glm::dot(glm::abs(axis * axesA), a.extents) + glm::dot(glm::abs(axis * axesB), b.extents);
        return std::abs(glm::dot(b.center - a.center, axis)) > reach;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(axesA[i]) || separates(axesB[i])) return false;
        for (int j = 0; j < 3; ++j)
            if (separates(glm::cross(axesA[i], axesB[j]))) return false;
    }
    return true;
}

}  // namespace

bool Shape::IsFinite() const {
    // Squares cannot cancel out, so one infinity or NaN spoils the sum. Finite numbers whose
    // squares overflow a float are refused as well.
    return std::isfinite(glm::dot(center, center) + glm::dot(extents, extents) + glm::dot(rotation, rotation));
}

Bounds Shape::WorldBounds() const {
    if (kind == Kind::Sphere) return {center, extents};
    return Bounds{Vector3(), extents}.Transformed(Compose(center, rotation, Vector3(1)));
}

std::optional<Shape::Entry> Shape::Intersect(const Ray& ray) const {
    if (!IsFinite()) return std::nullopt;
    return kind == Kind::Sphere ? EnterSphere(*this, ray) : EnterBox(*this, ray);
}

bool Shape::Overlaps(const Shape& other) const {
    if (!IsFinite() || !other.IsFinite()) return false;
    if (kind == Kind::Box) return other.kind == Kind::Box ? BoxMeetsBox(*this, other) : BoxMeetsSphere(*this, other);
    if (other.kind == Kind::Box) return BoxMeetsSphere(other, *this);
    return glm::distance(center, other.center) <= extents.x + other.extents.x;
}

}  // namespace adit::engine
