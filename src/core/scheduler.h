#pragma once

#include "core/singleton_component.h"

namespace adit::core {

/// What the launch loop asks of each of its members, in every pass.
class ISchedulerEvent {
public:
    virtual void LaunchBegin() = 0;
    virtual void LaunchEnd() = 0;

    /// Builds what the member provides.
    virtual engine::Routine Launching() = 0;

    /// Releases what Launching() built. It runs in the first pass too, when nothing was.
    virtual engine::Routine Recovery() = 0;

protected:
    ~ISchedulerEvent() = default;
};

/// The base of every scheduler: a component of the application object that exists once. Each has a static
/// `OnSchedulerRegister()`, which the application's wiring calls.
template <class T>
class Scheduler : public engine::Component, public ISchedulerEvent {
public:
    /// Throws until the application object has created it.
    static T& Instance() { return *InstanceSlot<T>(); }
    static engine::Handle<T> Find() { return InstanceSlot<T>(); }

    void LaunchBegin() override {}
    void LaunchEnd() override {}
    engine::Routine Launching() override { co_return; }
    engine::Routine Recovery() override { co_return; }

protected:
    /// The factory that `OnSchedulerRegister()` hands to the SchedulerManager.
    template <class Concrete = T>
    static ISchedulerEvent& AddTo(engine::SceneObject& applicationObject) {
        InstanceSlot<T>() = applicationObject.AddComponent<Concrete>();
        return Instance();
    }
};

}  // namespace adit::core
