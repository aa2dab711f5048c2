#pragma once

#include "base/error.h"
#include "engine/component.h"
#include "engine/workers.h"

namespace adit::kits {

/// What a task that was cancelled throws when its result is taken.
struct TaskCancelled : base::Error {
    TaskCancelled() : Error("the task was cancelled") {}
};

/// Runs actions from any thread on the main thread, from the scene object "QMLoom". An empty action is ignored. The
/// failure of an action is logged, and the others still run.
class LoomUtil final : public engine::Component {
public:
    static constexpr int maxThreads = 8;

    /// Makes the dispatcher if there is none. On another thread it only asks the main thread to.
    static void Initialize();

    /// For the main thread.
    static LoomUtil& Current();

    static bool IsMainThread();

    /// After `seconds` of scene time. Without a delay, on the main thread and with nothing queued: at once.
    static void QueueOnMainThread(base::Action action, float seconds = 0);

    /// At once on the main thread, and in the next tick from any other.
    static void RunOnUI(base::Action action);

    /// On a pool thread. The task of an empty action is cancelled.
    static void RunAsync(base::Action action) { RunTask(std::move(action)); }
    static engine::Task<bool> RunTask(base::Action action);

    /// The pool runs in progress.
    static int numThreads();

    // For the main thread. An action has run when the call returns.
    static engine::Task<bool> RunUITask(base::Action action);
    static engine::Task<bool> RunUITask(engine::Routine routine);

    /// For the main thread. Each tick runs one of these actions.
    static void AddFrameQueue(base::Action action);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
};

}  // namespace adit::kits
