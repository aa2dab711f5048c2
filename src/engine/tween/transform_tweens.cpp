/*
 * Builds the tweens that move, turn and scale a transform. The simple ones give Property() a way
 * to read and to write a value; the others give Start() a plan, which reads the starting state and
 * returns the motion that applies a given progress. Motions work from what their plan captured,
 * not from the result of the last step, so errors do not add up and progress may also run
 * backwards. Plans and motions hold the transform by handle.
 */
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"

namespace adit::engine {
namespace {

using Space = Tweens::Space;

constexpr int kPiecesPerCurve = 16;
constexpr float kPunchSwings = 3;

Vector3 PositionIn(Space space, const Transform& transform) {
    return space == Space::World ? transform.Position() : transform.LocalPosition();
}

void SetPositionIn(Space space, Transform& transform, const Vector3& position) {
    space == Space::World ? transform.SetPosition(position) : transform.SetLocalPosition(position);
}

Quaternion RotationIn(Space space, const Transform& transform) {
    return space == Space::World ? transform.Rotation() : transform.LocalRotation();
}

void SetRotationIn(Space space, Transform& transform, const Quaternion& rotation) {
    space == Space::World ? transform.SetRotation(rotation) : transform.SetLocalRotation(rotation);
}

// Three full sine swings that fade evenly. It is 0 at both ends, so a punch finishes where it
// began; its first crest, at progress 1/12, reaches 11/12.
float Swing(float progress) {
    return std::sin(progress * kPunchSwings * 2 * kPi) * (1 - progress);
}

/// Short straight pieces along the curve that passes each point parallel to the line between its neighbours.
std::vector<Vector3> Smoothed(const std::vector<Vector3>& points) {
    std::vector<Vector3> smooth;
    // Needs at least one point, or the subtraction would wrap round. Path() passes two or more.
    const size_t last = points.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        // The tangent at a point is half the line between its neighbours. An end point stands in
        // for the neighbour it lacks, so there the tangent is half of the only adjoining line.
        const Vector3 leaving = (points[i + 1] - points[i == 0 ? 0 : i - 1]) / 2.f;
        const Vector3 arriving = (points[std::min(i + 2, last)] - points[i]) / 2.f;
        for (int piece = 0; piece < kPiecesPerCurve; ++piece) {
            const float t = static_cast<float>(piece) / kPiecesPerCurve;
            const float rest = 1 - t;
            // A cubic Hermite curve: t = 0 gives points[i] exactly, and t = 1 would give points[i
            // + 1].
            smooth.push_back(rest * rest * ((1 + 2 * t) * points[i] + t * leaving) +
                             t * t * ((3 - 2 * t) * points[i + 1] - rest * arriving));
        }
    }
    // Each curve leaves out its own end, because the next one starts with it; only the last point
    // remains to be added. Three points become 2 * 16 + 1 = 33.
    smooth.push_back(points.back());
    return smooth;
}

/// Two or more points, walked by distance.
class Polyline {
public:
    // The heading is the whole straight piece, not a unit vector, and is zero where two
    // neighbouring points coincide.
    struct Spot {
        Vector3 position;
        Vector3 heading;
    };

    explicit Polyline(std::vector<Vector3> points) : m_Points(std::move(points)), m_Distances{0} {
        for (size_t i = 1; i < m_Points.size(); ++i)
            m_Distances.push_back(m_Distances.back() + glm::distance(m_Points[i - 1], m_Points[i]));
    }

    Spot At(float share) const {
        const float distance = Clamp01(share) * m_Distances.back();
        // The search leaves out the first and last distances, so next is always from 1 to the last
        // index and has a point before it. With distances 0, 3 and 7, a share of 0.5 is 3.5: next
        // is 2, and the spot lies 0.5 / 4 = 0.125 along that piece.
        const auto next = static_cast<size_t>(
            std::upper_bound(m_Distances.begin() + 1, m_Distances.end() - 1, distance) - m_Distances.begin());
        const Vector3 piece = m_Points[next] - m_Points[next - 1];
        // Answered before the division, which would be 0 / 0 if the last piece had no length.
        // Progress beyond 1 also stays at the last point.
        if (share >= 1) return {m_Points.back(), piece};
        const float along = (distance - m_Distances[next - 1]) / (m_Distances[next] - m_Distances[next - 1]);
        return {m_Points[next - 1] + piece * Clamp01(along), piece};
    }

private:
    std::vector<Vector3> m_Points;
    // The length of the route up to each point, so it has as many entries as m_Points and never
    // decreases.
    std::vector<float> m_Distances;
};

Quaternion Facing(PathMode mode, const Vector3& heading) {
    if (mode == PathMode::Face3D) return LookRotation(heading);
    // Turns about z alone, so that the x axis points along the heading: (0, 1, 0) gives 90
    // degrees.
    return FromEuler({0, 0, std::atan2(heading.y, heading.x) / kRadiansPerDegree});
}

}  // namespace

Tweens::Made Tweens::Move(Transform& transform, const Vector3& end, float duration, Space space) {
    return Property(
        transform, [=](Transform& moved) { return PositionIn(space, moved); },
        [=](Transform& moved, const Vector3& position) { SetPositionIn(space, moved, position); }, end, duration);
}

Tweens::Made Tweens::MoveAxis(Transform& transform, int axis, float end, float duration, Space space) {
    if (axis < 0 || axis > 2) throw base::Error("there is no axis {}", axis);
    const auto set = [=](Transform& moved, float value) {
        // Read afresh at every step so that only one axis is replaced, and tweens on the other
        // axes can run at the same time.
        Vector3 position = PositionIn(space, moved);
        position[axis] = value;
        SetPositionIn(space, moved, position);
    };
    return Property(
        transform, [=](Transform& moved) { return PositionIn(space, moved)[axis]; }, set, end, duration);
}

// The angles become a single quaternion, in which a full turn is the same as none. Spin() is the
// one that keeps whole turns.
Tweens::Made Tweens::Rotate(Transform& transform, const Vector3& angles, float duration, Space space) {
    return Property(
        transform, [=](Transform& turned) { return RotationIn(space, turned); },
        [=](Transform& turned, const Quaternion& rotation) { SetRotationIn(space, turned, rotation); },
        FromEuler(angles), duration);
}

Tweens::Made Tweens::Spin(Transform& transform, const Vector3& angles, float duration) {
    const auto plan = [=, target = Handle<Transform>(transform)](bool) -> Tweener::Motion {
        const Quaternion from = target->LocalRotation();
        // The angles are scaled before they become a rotation, so 720 degrees about one axis
        // really goes round twice: progress 0.25 is half a turn. Multiplying on the right turns
        // about the transform's own axes.
        return [=](float progress) { target->SetLocalRotation(from * FromEuler(angles * progress)); };
    };
    return Start(transform, plan, duration);
}

Tweens::Made Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return Property(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tweens::Made Tweens::Jump(Transform& transform, const Vector3& end, float height, int jumps, float duration) {
    const auto plan = [=, target = Handle<Transform>(transform)](bool relative) -> Tweener::Motion {
        const Vector3 from = target->Position();
        const Vector3 to = relative ? from + end : end;
        return [=](float progress) {
            // The place within the current jump, from 0 to 1. With 2 jumps, progress 0.75 gives
            // 1.5 and so 0.5, where 4 * 0.5 * 0.5 is the full height. At progress 1 it is 0, which
            // is the landing.
            const float arc = glm::fract(Clamp01(progress) * static_cast<float>(std::max(jumps, 1)));
            // The way from start to end uses the progress unclamped, so an ease that overshoots
            // slides past the end without leaving the ground.
            target->SetPosition(glm::mix(from, to, progress) + Vector3(0, 4 * height * arc * (1 - arc), 0));
        };
    };
    return Start(transform, plan, duration);
}

Tweens::Made Tweens::PunchPosition(Transform& transform, const Vector3& punch, float duration) {
    const auto plan = [=, target = Handle<Transform>(transform)](bool) -> Tweener::Motion {
        // Each step writes this value plus the swing, so whatever else changes the local position
        // meanwhile is overwritten.
        const Vector3 rest = target->LocalPosition();
        return [=](float progress) { target->SetLocalPosition(rest + punch * Swing(progress)); };
    };
    return Start(transform, plan, duration);
}

Tweens::Made Tweens::PunchScale(Transform& transform, const Vector3& punch, float duration) {
    const auto plan = [=, target = Handle<Transform>(transform)](bool) -> Tweener::Motion {
        const Vector3 rest = target->LocalScale();
        return [=](float progress) { target->SetLocalScale(rest + punch * Swing(progress)); };
    };
    return Start(transform, plan, duration);
}

Tweens::Made Tweens::Shake(Transform& transform, const Vector3& strength, float duration) {
    const auto plan = [=, target = Handle<Transform>(transform)](bool) -> Tweener::Motion {
        const Vector3 rest = target->LocalPosition();
        return [=](float progress) {
            const Vector3 jolt{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
            // The jolt shrinks as progress grows: a strength of 2 reaches at most 0.5 at progress
            // 0.75 and nothing at 1. The test for 0 restores the exact rest position when the
            // tween is taken back to its start.
            target->SetLocalPosition(progress > 0 ? rest + strength * jolt * (1 - progress) : rest);
        };
    };
    return Start(transform, plan, duration);
}

Tweens::Made Tweens::Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                          PathMode mode, Space space) {
    if (points.empty()) throw base::Error("a path needs a point");
    const auto plan = [=, target = Handle<Transform>(transform)](bool relative) -> Tweener::Motion {
        // The current position comes first, so even a single point makes a route of two, the least
        // that Polyline can walk.
        std::vector<Vector3> route{PositionIn(space, *target)};
        // Relative points count from the start, not from the point before: from 5, the points 1
        // and 2 become 6 and 7.
        for (const Vector3& point : points) route.push_back(relative ? route.front() + point : point);
        return [=, line = Polyline(type == PathType::Smooth ? Smoothed(route) : route)](float progress) {
            const Polyline::Spot spot = line.At(progress);
            SetPositionIn(space, *target, spot.position);
            // A piece without length has no direction to face, so the last rotation stays.
            if (mode != PathMode::KeepRotation && spot.heading != Vector3())
                SetRotationIn(space, *target, Facing(mode, spot.heading));
        };
    };
    return Start(transform, plan, duration);
}

}  // namespace adit::engine
