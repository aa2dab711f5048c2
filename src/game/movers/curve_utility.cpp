/*
 * Computes points on Bézier curves, by formula for three control points and by repeated
 * interpolation for any number.
 */
#include "game/movers/curve_utility.h"

namespace adit::game {

using engine::Vector3;

Vector3 CurveUtility::CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const float rest = 1 - t;
    // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
    return rest * rest * p0 + 2 * rest * t * p1 + t * t * p2;
}

Vector3 CurveUtility::CalculateBezierPoint(float percentage, std::vector<Vector3> points) {
    // Each pass blends neighbours in place and drops the last point, so 4 points become 3, then 2,
    // then 1. The vector is the function's own copy.
    for (; points.size() > 1; points.pop_back())
        for (size_t i = 0; i + 1 < points.size(); ++i) points[i] = engine::Lerp(points[i], points[i + 1], percentage);
    return points.empty() ? Vector3() : points.front();
}

}  // namespace adit::game
