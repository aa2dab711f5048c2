/*
 * Casts rays against the enabled colliders, and on the physics phase reports pairs that have begun
 * to overlap. The ray calls share one loop and keep no state. For the reports, ReportEntries puts
 * the previous contacts aside, has FindContacts build a new sorted list, and takes the difference
 * of the two as the entries. NotifyEntry then tells the listeners on both objects. A pair counts
 * if at least one of its colliders is a trigger and they belong to different objects.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <iterator>

#include "engine/application.h"
#include "engine/enabled.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

// Extents are half sizes, so with 1 and 2 on an axis the bounds still touch at a distance of 3
// between centres, but not at 3.1.
bool Touch(const Bounds& a, const Bounds& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a.center - b.center), a.extents + b.extents));
}

void NotifyEntry(Collider& collider, Collider& other) {
    if (!collider.IsActiveAndEnabled()) return;
    // The loop walks a copy of the list, so a listener that adds or removes components does not
    // upset the iteration.
    for (Component* component : std::vector(collider.Owner().Components())) {
        auto* listener = dynamic_cast<TriggerListener*>(component);
        // Asked anew for each listener, since the one before may have disabled this component or
        // ended the other collider.
        if (listener && component->IsActiveAndEnabled() && other.IsAlive())
            component->Invoke([&] { listener->OnTriggerEnter(other); });
    }
}

}  // namespace

// The callback captures `this`, so the object must stay at its address while the subscription
// lives.
Physics::Physics() : m_Step(Application::Instance().On(Phase::Physics).Subscribe([this] { ReportEntries(); })) {}

template <class Take>
void Physics::ForEachHit(const Ray& ray, float maxDistance, LayerMask layers, const Take& take) {
    // With a direction of length 1, distances along the ray are world units and compare directly
    // with maxDistance.
    const Ray unit{ray.origin, Normalized(ray.direction)};
    if (unit.direction == Vector3()) return;

    for (Collider* collider : Enabled<Collider>::All()) {
        if (!layers.Contains(collider->Owner().Layer())) continue;
        const std::optional<Shape::Entry> entry = collider->WorldShape().Intersect(unit);
        if (entry && entry->distance <= maxDistance)
            take(RaycastHit{collider, unit.PointAt(entry->distance), entry->normal, entry->distance});
    }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    std::optional<RaycastHit> nearest;
    ForEachHit(ray, maxDistance, layers, [&](RaycastHit hit) {
        // On equal distances the collider found first stays.
        if (!nearest || hit.distance < nearest->distance) nearest = std::move(hit);
    });
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layers, [&](RaycastHit hit) { hits.push_back(std::move(hit)); });
    // Stable, so that equal distances keep the order of ForEachHit and the first element is the
    // hit that Raycast returns.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// A pair dropped here that overlaps at the next step is missing from the former contacts, and so
// is reported as a new entry.
void Physics::ForgetContacts(Collider& collider) {
    std::erase_if(m_Contacts, [&](const Contact& c) { return c.first == &collider || c.second == &collider; });
}

void Physics::FindContacts() {
    m_Contacts.clear();
    const auto& colliders = Enabled<Collider>::All();
    // Without a trigger no pair can count. The list is already empty by now, so overlaps count as
    // new once a trigger appears.
    if (std::none_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger; })) return;

    m_Bodies.clear();
    for (Collider* collider : colliders) {
        const Shape shape = collider->WorldShape();
        m_Bodies.push_back({collider, shape, shape.WorldBounds()});
    }

    // With the triggers first, each is tried against all that follow it, and so every pair once.
    const auto solids =
        std::partition(m_Bodies.begin(), m_Bodies.end(), [](const Body& body) { return body.collider->isTrigger; });
    for (auto trigger = m_Bodies.begin(); trigger != solids; ++trigger) {
        for (auto body = std::next(trigger); body != m_Bodies.end(); ++body) {
            // The cheap test of the bounds spares most distant pairs the exact one.
            if (!Touch(trigger->bounds, body->bounds) || !trigger->shape.Overlaps(body->shape)) continue;
            Collider* first = trigger->collider;
            Collider* second = body->collider;
            if (&first->Owner() == &second->Owner()) continue;
            // The partition may change the order of the bodies, so the ids are put in order: 7 and
            // 3 become (3, 7) at each step, and the pair is recognised again.
            if (first->InstanceId() > second->InstanceId()) std::swap(first, second);
            m_Contacts.push_back({{first->InstanceId(), second->InstanceId()}, first, second});
        }
    }
    // The set difference in ReportEntries needs both lists sorted by ids.
    std::sort(m_Contacts.begin(), m_Contacts.end());
}

void Physics::ReportEntries() {
    // Must come before FindContacts, which clears m_Contacts. The former contacts are compared by
    // their ids alone; their pointers are not followed.
    m_FormerContacts.swap(m_Contacts);
    FindContacts();

    // A list of its own, so that ForgetContacts can erase from m_Contacts during a notification
    // without disturbing the loop.
    std::vector<Contact> entries;
    std::set_difference(m_Contacts.begin(), m_Contacts.end(), m_FormerContacts.begin(), m_FormerContacts.end(),
                        std::back_inserter(entries));
    for (const Contact& entry : entries) {
        // A listener called for an earlier entry may have disabled either collider.
        if (!entry.first->IsActiveAndEnabled() || !entry.second->IsActiveAndEnabled()) continue;
        NotifyEntry(*entry.first, *entry.second);
        NotifyEntry(*entry.second, *entry.first);
    }
}

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Register<Collider>("Engine.Collider");
    types.Register<BoxCollider>("Engine.BoxCollider");
    types.Register<SphereCollider>("Engine.SphereCollider");
}

}  // namespace adit::engine
