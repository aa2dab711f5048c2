/*
 * Moves an agent straight towards its destination, one Advance at a time, and turns it on the way.
 * Each step starts from the transform's current position, so a move made from elsewhere is taken
 * into account.
 */
#include "engine/navigation/navigation_agent.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "engine/fields.h"
#include "engine/navigation/grid_graph.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace adit::engine {

Vector3 NavigationAgent::Destination() const {
    return m_Destination ? *m_Destination : GetTransform().Position();
}

void NavigationAgent::SetDestination(const Vector3& destination) {
    if (!std::isfinite(glm::length(destination))) throw base::Error("{}: the destination must be finite", Label());
    m_Destination = destination;
}

float NavigationAgent::RemainingDistance() const {
    return glm::distance(GetTransform().Position(), Destination());
}

void NavigationAgent::Advance(float seconds) {
    m_Velocity = Vector3();
    // The negated comparisons also stop on values that are not numbers. The velocity is already
    // zero by now, so an agent that stands reports none.
    if (!m_Destination || isStopped || !(seconds > 0) || !(speed > 0)) return;

    Transform& transform = GetTransform();
    const Vector3 from = transform.Position();
    const Vector3 way = *m_Destination - from;
    const float distance = glm::length(way);
    const float gap = stoppingDistance > 0 ? stoppingDistance : 0;
    if (!std::isfinite(distance)) return;

    // With 10 to go, a gap of 2 and a step of 3, the agent moves 3, since 3 < 8. With 4 to go it
    // arrives, and is put exactly 2 short of the destination.
    const bool arrives = speed * seconds >= distance - gap;
    if (distance > gap) {
        const Vector3 to =
            arrives ? *m_Destination - way * (gap / distance) : from + way * (speed * seconds / distance);
        transform.SetPosition(to);
        m_Velocity = (to - from) / seconds;
        Turn(way, seconds);
    }
    // With a gap the destination stays set, so the agent walks on if it is moved away later.
    if (arrives && gap == 0) m_Destination.reset();
}

void NavigationAgent::Turn(const Vector3& heading, float seconds) {
    if (!(angularSpeed > 0) || (heading.x == 0 && heading.z == 0)) return;
    Transform& transform = GetTransform();
    const Vector3 facing = transform.Forward();
    const float wanted = (std::atan2(heading.x, heading.z) - std::atan2(facing.x, facing.z)) / kRadiansPerDegree;
    const float limit = angularSpeed * seconds;
    // The remainder picks the shorter way round: from -170 to 170 degrees is 340, which becomes
    // -20.
    const float turn = std::clamp(std::remainder(wanted, 360.f), -limit, limit);
    // Multiplying from the left turns about the world's y axis, whatever the object's tilt.
    transform.SetRotation(FromEuler({0, turn, 0}) * transform.Rotation());
}

void NavigationAgent::Describe(Fields& fields) {
    fields("speed", speed)("angularSpeed", angularSpeed)("stoppingDistance", stoppingDistance);
}

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Register<NavigationAgent>("Engine.Navigation.NavigationAgent");
    types.Register<GridGraph>("Engine.Navigation.GridGraph");
}

}  // namespace adit::engine
