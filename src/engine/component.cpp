/*
 * Works out which hooks a component is due from its object's state, its enabled flag and whether
 * it is dying, and calls them through Invoke(), which logs a std::exception and lets it go no
 * further. Synchronise() is the centre: it compares what should be with m_Running and acts on the
 * difference. A running component is on World's start list until Start(), and on the tick lists
 * after it.
 */
#include "engine/component.h"

#include "base/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace adit::engine {

SceneObject& Component::Owner() const {
    return *m_Owner;
}

Transform& Component::GetTransform() const {
    return Owner().GetTransform();
}

const std::string& Component::Name() const {
    return m_Owner ? m_Owner->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    Owner().SetName(std::move(name));
}

std::string Component::Label() const {
    return fmt::format("{} on \"{}\"", base::TypeName(typeid(*this)), Name());
}

void Component::SetEnabled(bool enabled) {
    SceneRevision::Assign(m_Enabled, enabled);
    Synchronise();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDying() || !Owner().IsActiveInHierarchy())
        throw base::Error("{} cannot start a step routine, because it is not active", Label());
    return RoutineRunner::Instance().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    for (RoutineHandle& routine : std::exchange(m_Routines, {})) routine.Stop();
}

void Component::Dismantle() {
    Finish();
    if (m_Owner) std::erase(m_Owner->m_Components, this);
}

void Component::Decline(Tick tick) {
    // Remembered, so Enlist() leaves the tick out when the component is enabled again.
    m_Declined[tick] = true;
    World::Instance().Delist(*this, tick);
}

void Component::Start() {
    World::Instance().Delist(*this, kStartTick);
    // Set before the hook, so switching off and on inside OnStart enlists for the ticks and not
    // for a second start.
    m_Started = true;
    Invoke([&] { OnStart(); });
    if (m_Running) Enlist();
}

void Component::Enlist() {
    World& world = World::Instance();
    if (!m_Started) return world.Enlist(*this, kStartTick);
    for (const Tick tick : {kFrameTick, kLateTick, kFixedTick})
        if (!m_Declined[tick]) world.Enlist(*this, tick);
}

void Component::LogFailure(const std::exception& failure) const {
    base::Log::Exception(failure, Label());
}

void Component::Synchronise() {
    const auto isActive = [this] { return !IsDying() && m_Owner && m_Owner->IsActiveInHierarchy(); };
    if (!m_Created && isActive()) {
        // m_Creating holds back OnEnable if OnCreate calls SetEnabled(); the check below settles
        // it once OnCreate has returned.
        m_Created = m_Creating = true;
        if (!Invoke([&] { OnCreate(); })) m_Enabled = false;
        m_Creating = false;
    }
    if (!isActive()) StopAllRoutines();

    // Asked afresh, because OnCreate may have deactivated or destroyed the object.
    const bool running = isActive() && m_Enabled && !m_Creating;
    if (running == m_Running) return;
    m_Running = running;
    SceneRevision::Advance();
    if (running) {
        Enlist();
        Invoke([&] { OnEnable(); });
    } else {
        for (const Tick tick : {kStartTick, kFrameTick, kLateTick, kFixedTick}) World::Instance().Delist(*this, tick);
        Invoke([&] { OnDisable(); });
    }
}

void Component::Finish() {
    if (std::exchange(m_Finished, true)) return;
    // For a dying component that still runs, this calls OnDisable ahead of OnDestroy.
    Synchronise();
    if (m_Created) Invoke([&] { OnDestroy(); });
    m_Subscriptions.clear();
    // Keeps the object's name in the component itself, for Name() once the object is gone.
    Object::SetName(Name());
}

}  // namespace adit::engine
