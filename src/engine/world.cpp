/*
 * Owns the engine's objects by instance id and drives the component ticks. Destruction has two
 * stages: an object is marked, dismantled and moved to the retired list, and FreeRetired releases
 * its memory later. Pointers held by a walk in progress thus stay valid until then. Tick lists
 * hold plain pointers, and each component remembers its slot; leaving a list only blanks the slot,
 * and the gaps are closed outside the walks.
 */
#include "engine/world.h"

#include "base/log.h"
#include "base/statics.h"
#include "engine/scene_object.h"
#include "engine/scene_revision.h"
#include "engine/time.h"

namespace adit::engine {

World& World::Instance() {
    return base::Static<World>();
}

void World::Adopt(std::unique_ptr<Object> object) {
    const int32_t id = object->InstanceId();
    // NextInstanceId counts upwards, so a new object normally belongs at the end. The map's order
    // by id is what makes walks go oldest first.
    m_Objects.emplace_hint(m_Objects.end(), id, std::move(object));
}

std::vector<Object*> World::LiveObjects() const {
    std::vector<Object*> objects;
    objects.reserve(m_Objects.size());
    for (const auto& [id, object] : m_Objects)
        if (!object->IsDying()) objects.push_back(object.get());
    return objects;
}

void World::DestroyNow(Object& object) {
    if (object.m_Dying) return;
    // Comes before the mark, so that an exception here leaves the object untouched.
    object.CheckDestructible();
    object.m_Dying = true;
    // Guarded, so that a failing hook does not keep the object from being retired.
    base::Guarded([&] { object.Dismantle(); });
    Retire(object);
}

void World::DestroyLater(Object& object, float delay) {
    object.CheckDestructible();
    // A delay of 3 at time 12 is due at 15; a negative delay is due at 12.
    m_Doomed.push_back({object, Time::Now() + (delay > 0 ? delay : 0)});
}

void World::DestroyDue() {
    // What a destruction hook dooms is appended, and so goes in this frame too.
    for (size_t i = 0; i < m_Doomed.size(); ++i) {
        // Looked up by index on each round, because DestroyNow may append to the vector and move
        // its elements.
        Object* object = m_Doomed[i].object.Get();
        if (object && m_Doomed[i].due <= Time::Now()) DestroyNow(*object);
    }
    // Entries go by their empty handle, not by their due time, so one whose object died some other
    // way is dropped too.
    std::erase_if(m_Doomed, [](const Doomed& doomed) { return !doomed.object; });
}

void World::DestroyAll() {
    const std::vector<Object*> objects = LiveObjects();
    for (Object* object : objects)
        if (dynamic_cast<SceneObject*>(object)) DestroyNow(*object);
    // The remaining objects go newest first. Scene objects from the first pass are still in the
    // snapshot, and DestroyNow returns at once for them.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) DestroyNow(**object);
    while (!m_Objects.empty()) Retire(*m_Objects.rbegin()->second);
    FreeRetired();
}

void World::Retire(Object& object) {
    object.m_Dying = true;
    // Counted now, not when the memory goes at the end of the frame: a picture of this frame must not stand over it.
    if (std::exchange(object.m_Anchor->object, nullptr)) SceneRevision::Advance();
    // An object that was already retired is no longer in the map, so it cannot be queued twice.
    if (auto node = m_Objects.extract(object.InstanceId())) m_Retired.push_back(std::move(node.mapped()));
}

void World::FreeRetired() {
    // A destructor may destroy further objects.
    while (!m_Retired.empty()) {
        // Taking the whole list leaves an empty one for what the destructors retire, and the loop
        // then comes round again. Orphaned routines are stopped while these objects still exist;
        // they are freed at the end of the round.
        const std::vector<std::unique_ptr<Object>> retired = std::exchange(m_Retired, {});
        RoutineRunner::Instance().StopOrphans();
    }
}

void World::Enlist(Component& component, Tick tick) {
    if (component.m_TickSlots[tick] != Component::kNotListed) return;
    std::vector<Component*>& list = m_TickLists[tick].components;
    component.m_TickSlots[tick] = list.size();
    list.push_back(&component);
}

void World::Delist(Component& component, Tick tick) {
    const size_t slot = std::exchange(component.m_TickSlots[tick], Component::kNotListed);
    if (slot == Component::kNotListed) return;
    // Erasing here would shift the later components away from their remembered slots.
    m_TickLists[tick].components[slot] = nullptr;
    m_TickLists[tick].hasGaps = true;
}

void World::CloseGaps(Tick tick) {
    TickList& list = m_TickLists[tick];
    if (!std::exchange(list.hasGaps, false)) return;
    std::erase(list.components, nullptr);
    // After [A, null, B] closes to [A, B], B's slot must change from 2 to 1, or Delist would blank
    // the wrong entry.
    for (size_t slot = 0; slot < list.components.size(); ++slot) list.components[slot]->m_TickSlots[tick] = slot;
}

void World::RunStarts() {
    const std::vector<Component*>& list = m_TickLists[kStartTick].components;
    // A first tick may add to the list.
    for (size_t slot = 0; slot < list.size(); ++slot)
        if (Component* component = list[slot]) component->Start();
    CloseGaps(kStartTick);
}

void World::Run(Tick tick) {
    CloseGaps(tick);
    const auto hook = tick == kFrameTick  ? &Component::OnFrame
                      : tick == kLateTick ? &Component::OnLateFrame
                                          : &Component::OnFixedStep;
    const std::vector<Component*>& list = m_TickLists[tick].components;
    // The count is fixed beforehand, so a component enlisted during this walk waits for the next
    // one.
    for (size_t slot = 0, count = list.size(); slot < count; ++slot)
        if (Component* component = list[slot]) component->Invoke([&] { (component->*hook)(); });
}

std::vector<Component*> World::ActiveComponents() const {
    std::vector<Component*> components;
    for (Object* object : LiveObjects()) {
        auto* component = dynamic_cast<Component*>(object);
        if (component && component->m_Created && component->Owner().IsActiveInHierarchy())
            components.push_back(component);
    }
    return components;
}

void World::BroadcastPause(bool paused) {
    // The list is a snapshot, and an earlier hook may have destroyed a component in it.
    for (Component* component : ActiveComponents())
        if (!component->IsDying()) component->Invoke([&] { component->OnPause(paused); });
}

void World::BroadcastQuit() {
    for (Component* component : ActiveComponents())
        if (!component->IsDying()) component->Invoke([&] { component->OnQuit(); });
}

}  // namespace adit::engine
