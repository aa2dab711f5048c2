#pragma once

#include <optional>

#include "engine/maths.h"

namespace adit::engine {

/// A solid in world space: a turned box, or a sphere.
struct Shape {
    enum class Kind { Box, Sphere };

    struct Entry {
        float distance;
        Vector3 normal;
    };

    Kind kind = Kind::Box;
    Vector3 center;
    Quaternion rotation;

    /// Half the size along each of its own axes. A sphere has its radius in all three.
    Vector3 extents;

    /// False when a number in it is infinite or not a number. Such a shape touches nothing.
    bool IsFinite() const;

    Bounds WorldBounds() const;

    /// Where a ray of unit direction enters it. A ray that starts inside does not.
    std::optional<Entry> Intersect(const Ray& ray) const;

    bool Overlaps(const Shape& other) const;
};

}  // namespace adit::engine
