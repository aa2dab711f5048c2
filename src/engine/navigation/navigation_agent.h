#pragma once

#include "engine/animation/animated.h"
#include "engine/maths.h"

namespace adit::engine {

class TypeRegistry;

/// Walks its object to a destination, in a straight line.
class NavigationAgent final : public Animated {
public:
    /// World units a second.
    float speed = 3.5f;

    /// Degrees a second at which it turns about y to face the way it walks. At 0 it leaves the rotation alone.
    float angularSpeed = 360;

    /// It halts this far from the destination.
    float stoppingDistance = 0;

    /// While set it stands, and keeps its destination.
    bool isStopped = false;

    /// Its own position while it has none.
    Vector3 Destination() const;

    /// A point that is not finite is an error.
    void SetDestination(const Vector3& destination);
    void ClearDestination() { m_Destination.reset(); }
    bool HasDestination() const { return m_Destination.has_value(); }

    float RemainingDistance() const;

    /// Over its last step.
    const Vector3& Velocity() const { return m_Velocity; }

    void Advance(float seconds) override;
    void Describe(Fields& fields) override;

private:
    void Turn(const Vector3& heading, float seconds);

    std::optional<Vector3> m_Destination;
    Vector3 m_Velocity;
};

void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace adit::engine
