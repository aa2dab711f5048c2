#pragma once

#include <limits>
#include <vector>

#include "engine/layers.h"
#include "engine/physics/collider.h"

namespace adit::engine {

class TypeRegistry;

struct RaycastHit {
    Handle<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// The enabled colliders: what rays hit, and, after each fixed step, which of them have entered a trigger.
class Physics {
public:
    static constexpr float kAnyDistance = std::numeric_limits<float>::infinity();

    /// The nearest hit on a collider whose object is on one of the layers. A collider around the ray's origin is not
    /// hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kAnyDistance,
                                             LayerMask layers = LayerMask::Everything());

    /// Every hit, the nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kAnyDistance,
                                              LayerMask layers = LayerMask::Everything());

    Physics();

private:
    friend class Collider;

    struct Body {
        Collider* collider;
        Shape shape;
        Bounds bounds;
    };

    /// Two overlapping colliders, the older one first.
    struct Contact {
        std::pair<int32_t, int32_t> ids;
        Collider* first;
        Collider* second;

        bool operator<(const Contact& other) const { return ids < other.ids; }
    };

    template <class Take>
    static void ForEachHit(const Ray& ray, float maxDistance, LayerMask layers, const Take& take);

    void ForgetContacts(Collider& collider);
    void FindContacts();
    void ReportEntries();

    std::vector<Contact> m_Contacts;

    // Kept between steps only for their memory.
    std::vector<Body> m_Bodies;
    std::vector<Contact> m_FormerContacts;

    base::Subscription m_Step;
};

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace adit::engine
