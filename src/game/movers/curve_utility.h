#pragma once

#include <vector>

#include "engine/maths.h"

namespace adit::game {

struct CurveUtility {
    /// A point of the quadratic curve, despite the name. `t` may lie outside 0..1.
    static engine::Vector3 CalculateCubicBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                     const engine::Vector3& p2);

    /// A point of the curve of any number of control points; with none, zero. `percentage` is clamped to 0..1.
    static engine::Vector3 CalculateBezierPoint(float percentage, std::vector<engine::Vector3> points);
};

}  // namespace adit::game
