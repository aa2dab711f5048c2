/*
 * Carries work between threads: actions for the main thread wait in shared queues until the
 * dispatcher component's tick, and other work goes to the worker pool. The instance slot names the
 * one component that serves the queues, and hasDispatcher tells other threads whether there is
 * one. A tick runs the plain actions first, then the delayed ones that are due, then a single
 * action of the frame queue.
 */
#include "kits/plugin/loom_util.h"

#include "core/singleton_component.h"
#include "engine/application.h"
#include "engine/main_thread.h"
#include "engine/time.h"

namespace adit::kits {
namespace {

struct DelayedQueueItem {
    base::Action action;
    float delay;

    /// Only the main thread can read the scene time, so the items of other threads get this in the next tick.
    std::optional<double> due;
};

/// The queues belong to no component: other threads must not touch one, and what is queued outlives it.
struct Queues {
    // These two are atomic because any thread reads them without the lock. frameQueue has neither
    // protection, so it belongs to the main thread alone.
    std::atomic<bool> hasDispatcher = false;
    std::atomic<int> numThreads = 0;
    std::deque<base::Action> frameQueue;

    // Guards the two vectors below. It is not recursive, so no action may run while it is held:
    // one that queued another would lock it again.
    std::mutex lock;
    std::vector<base::Action> actions;
    std::vector<DelayedQueueItem> delayed;

    void Add(base::Action action) {
        const std::lock_guard guard(lock);
        actions.push_back(std::move(action));
    }

    void Add(DelayedQueueItem item) {
        const std::lock_guard guard(lock);
        delayed.push_back(std::move(item));
    }

    bool HasActions() {
        const std::lock_guard guard(lock);
        return !actions.empty();
    }

    // Empties the queue in one step, so the caller runs the actions outside the lock. What they
    // queue meanwhile waits for the next tick.
    std::vector<base::Action> TakeActions() {
        const std::lock_guard guard(lock);
        return std::exchange(actions, {});
    }

    std::vector<base::Action> TakeDue() {
        const double now = engine::Time::Now();
        std::vector<base::Action> due;
        const std::lock_guard guard(lock);
        for (DelayedQueueItem& item : delayed) {
            // Counts the delay from the previous tick, as the item came in since then. With the
            // time at 10.0, a delta of 0.02 and a delay of 0.5, it is due at 10.48.
            if (!item.due) item.due = now - engine::Time::Delta() + item.delay;
            if (*item.due <= now) due.push_back(item.action);
        }
        // Uses the same `now` as the loop, so exactly the items copied above are removed. The loop
        // has given each item its due time, which this test relies on.
        std::erase_if(delayed, [&](const DelayedQueueItem& item) { return *item.due <= now; });
        return due;
    }
};

Queues& Shared() {
    return base::Static<Queues>();
}

// Takes the action by value, because the coroutine's frame must own it for as long as it runs. An
// empty action simply completes.
engine::Routine Run(base::Action action) {
    if (action) action();
    co_return;
}

// Settles the promise either way: true at the end of the routine, or its exception, which is also
// logged. If the frame is destroyed earlier, the future reports a broken promise.
engine::Routine RunAndComplete(engine::Routine routine, std::promise<bool> completion) {
    try {
        co_await routine;
        completion.set_value(true);
    } catch (const std::exception& failure) {
        base::Log::Exception(failure);
        completion.set_exception(std::current_exception());
    }
}

}  // namespace

void LoomUtil::Initialize() {
    if (Shared().hasDispatcher) return;
    // The posted call tests the flag again on the main thread, so several requests from other
    // threads still make one object.
    if (!IsMainThread()) return engine::Application::Instance().Post(&Initialize);

    const engine::Handle<engine::SceneObject> object = engine::SceneObject::Create("QMLoom");
    object->KeepAcrossScenes();
    object->AddComponent<LoomUtil>();
}

LoomUtil& LoomUtil::Current() {
    Initialize();
    // Relies on OnEnable having filled the slot by the time AddComponent returns.
    return *core::InstanceSlot<LoomUtil>();
}

bool LoomUtil::IsMainThread() {
    return engine::IsMainThread();
}

void LoomUtil::QueueOnMainThread(base::Action action, float seconds) {
    if (!action) return;
    Initialize();
    if (seconds > 0) {
        DelayedQueueItem item{std::move(action), seconds};
        // The main thread can fix the time at once: 0.5 seconds queued at 10.0 are due at 10.5.
        // For other threads TakeDue fills it in.
        if (IsMainThread()) item.due = engine::Time::Now() + seconds;
        // An action runs at once only if no plain action is waiting, which it would otherwise
        // overtake. Delayed items do not count here.
        Shared().Add(std::move(item));
    } else if (IsMainThread() && !Shared().HasActions()) {
        base::Guarded(action);
    } else {
        Shared().Add(std::move(action));
    }
}

// Unlike QueueOnMainThread, this does not wait behind queued actions when called on the main
// thread. An empty action takes the second branch and is dropped there.
void LoomUtil::RunOnUI(base::Action action) {
    if (action && IsMainThread())
        base::Guarded(action);
    else
        QueueOnMainThread(std::move(action));
}

engine::Task<bool> LoomUtil::RunTask(base::Action action) {
    Initialize();
    if (!action) {
        std::promise<bool> cancelled;
        cancelled.set_exception(std::make_exception_ptr(TaskCancelled()));
        return engine::Task<bool>(cancelled.get_future());
    }
    // Counted before the pool gets the work, so numThreads includes runs that have yet to start.
    // Both ways out below lower it again.
    ++Shared().numThreads;
    return engine::Workers::Instance().Run([action = std::move(action)] {
        try {
            action();
        } catch (const std::exception& failure) {
            base::Log::Write(base::LogLevel::Error, failure.what(), base::TraceOf(failure));
            --Shared().numThreads;
            // Thrown on after logging, so that the task fails too instead of giving a result.
            throw;
        }
        --Shared().numThreads;
        return true;
    });
}

int LoomUtil::numThreads() {
    return Shared().numThreads;
}

engine::Task<bool> LoomUtil::RunUITask(base::Action action) {
    return RunUITask(Run(std::move(action)));
}

engine::Task<bool> LoomUtil::RunUITask(engine::Routine routine) {
    std::promise<bool> completion;
    // The future has to be taken before the promise moves into the routine.
    engine::Task<bool> task(completion.get_future());
    Current().StartRoutine(RunAndComplete(std::move(routine), std::move(completion)));
    return task;
}

void LoomUtil::AddFrameQueue(base::Action action) {
    if (action) Shared().frameQueue.push_back(std::move(action));
}

void LoomUtil::OnEnable() {
    core::InstanceSlot<LoomUtil>() = this;
    Shared().hasDispatcher = true;
}

void LoomUtil::OnDisable() {
    // A component that has lost the slot to a newer one must not clear it, or the queues would
    // stand still while the newer one is alive.
    if (core::InstanceSlot<LoomUtil>().Get() != this) return;
    core::InstanceSlot<LoomUtil>() = nullptr;
    Shared().hasDispatcher = false;
}

void LoomUtil::OnFrame() {
    if (core::InstanceSlot<LoomUtil>().Get() != this) return;
    Queues& queues = Shared();
    for (const base::Action& action : queues.TakeActions()) base::Guarded(action);
    for (const base::Action& action : queues.TakeDue()) base::Guarded(action);
    if (queues.frameQueue.empty()) return;

    // Leaves the queue before it runs. If it adds another action, that one waits for a later tick.
    const base::Action action = std::move(queues.frameQueue.front());
    queues.frameQueue.pop_front();
    base::Guarded(action);
}

}  // namespace adit::kits
