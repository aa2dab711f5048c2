#pragma once

#include <array>
#include <exception>

#include "base/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace adit::engine {

class SceneObject;
class Transform;

enum Tick { kStartTick, kFrameTick, kLateTick, kFixedTick, kTickCount };

/// A piece of behaviour on a scene object. The engine calls its hooks, and logs a hook's failure with the object's
/// name:
///
///   OnCreate      once, as soon as its object is active, enabled or not. If it fails the component is disabled.
///   OnEnable      whenever it becomes enabled on an active object.
///   OnStart       once, before its first tick.
///   OnFixedStep, OnFrame, OnLateFrame
///                 while enabled, in the order in which the components started or were last enabled.
///   OnDisable     whenever it stops being enabled on an active object, also on the way to destruction.
///   OnDestroy     once, if OnCreate ran. Its object and the other components are still there.
///
/// The constructor runs before the component has an object, and also for templates, which get no hooks.
class Component : public Object {
public:
    /// Throws once the object is destroyed.
    SceneObject& Owner() const;
    Transform& GetTransform() const;

    /// A component goes by the name of its object.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    /// Its type and its object's name, for messages.
    std::string Label() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_Running; }

    /// Runs the routine to its first wait, and from then on once a frame. It stops when the component is destroyed or
    /// its object becomes inactive; its failure is logged. On an inactive object this throws.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Runs a hook of another engine system, such as a pointer event, behind the same boundary as the hooks here.
    template <class Hook>
    bool Invoke(Hook&& hook) {
        try {
            hook();
            return true;
        } catch (const std::exception& failure) {
            LogFailure(failure);
            return false;
        }
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

    /// Its object, or one above it, got another parent.
    virtual void OnParentChanged() {}

    /// Its object gained or lost a child, or the children's order changed.
    virtual void OnChildrenChanged() {}

    /// Holds the subscription until the component is destroyed.
    void Keep(base::Subscription subscription) { m_Subscriptions.push_back(std::move(subscription)); }

private:
    friend class RoutineRunner;
    friend class SceneObject;
    friend class Transform;
    friend class World;

    static constexpr size_t kNotListed = SIZE_MAX;

    // These take the component off the tick's list, so a tick that nobody overrides costs nothing.
    virtual void OnFrame() { Decline(kFrameTick); }
    virtual void OnLateFrame() { Decline(kLateTick); }
    virtual void OnFixedStep() { Decline(kFixedTick); }

    // A component cleans up in OnDestroy, which also runs when it goes with its object.
    void Dismantle() final;

    void Decline(Tick tick);
    void Start();
    void Enlist();
    void LogFailure(const std::exception& failure) const;

    /// Calls the hooks that bring the component in line with its flag and its object.
    void Synchronise();
    void Finish();

    Handle<SceneObject> m_Owner;
    std::unique_ptr<Object> (*m_Factory)() = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Creating = false;
    bool m_Started = false;
    bool m_Running = false;
    bool m_Finished = false;
    std::array<bool, kTickCount> m_Declined{};
    std::array<size_t, kTickCount> m_TickSlots{kNotListed, kNotListed, kNotListed, kNotListed};
    std::vector<RoutineHandle> m_Routines;
    std::vector<base::Subscription> m_Subscriptions;
};

}  // namespace adit::engine
