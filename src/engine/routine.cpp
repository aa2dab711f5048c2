/*
 * Runs coroutines in steps, frame by frame, on behalf of components. Start makes a run, puts it on
 * the runner's list and takes its first step at once; ResumeDue later steps those whose wait is
 * over. An await inside a routine goes through await_transform, which notes in the run what to
 * wait for or pushes a nested routine on its stack of frames. The runner's list owns the runs,
 * while handles only watch them, so a handle may outlive its run.
 */
#include "engine/routine.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "base/statics.h"
#include "engine/component.h"
#include "engine/time.h"

namespace adit::engine {

/// One started routine, with those nested in it and what the innermost waits for.
struct detail::RoutineRun {
    RoutineRun(Component& owner, Routine routine) : owner(owner), root(std::move(routine)) { Push(*root); }

    Routine::Frame Push(const Routine& routine) {
        const Routine::Frame frame = routine.m_Frame;
        // The promise remembers its run, which both rejects a second use and lets each await find
        // where to note its wait.
        if (!frame || frame.promise().run) throw base::Error("a step routine can only run once");
        frame.promise().run = this;
        frames.push_back(frame);
        return frame;
    }

    Routine::Suspension Suspend() {
        // Remembering the frame keeps a routine from being resumed twice in one frame, even when
        // its wait is already over.
        suspendedInFrame = Time::FrameCount();
        return {false};
    }

    bool IsOrphan() const {
        // One dead `self` anywhere in the stack ends the whole run, the outer routines included.
        return std::any_of(frames.begin(), frames.end(), [](Routine::Frame frame) {
            return frame.promise().self && !frame.promise().self->IsAlive();
        });
    }

    bool IsDue() const {
        // Waits that are not in use are zero or null and so pass. After waiting 2 seconds from
        // game time 10, `gameTime` is 12 and the routine is due from then on, in a later frame.
        return suspendedInFrame != Time::FrameCount() && Time::Now() >= gameTime && Time::Unscaled() >= realTime &&
               !(waitable && waitable->KeepWaiting());
    }

    // Nested routines are entered and left here and not from each other, so the stack never grows with their number.
    void Advance() {
        // The old wait is cleared before resuming, as the next await sets only its own kind and
        // would otherwise leave the old one in force.
        gameTime = realTime = 0;
        waitable = nullptr;
        std::exception_ptr failure;
        executing = true;
        while (!stopped) {
            const Routine::Frame frame = frames.back();
            frame.resume();
            // A new frame on top means that the routine awaited a nested one, which is entered
            // right away. The same frame on top, not done, means that it waits. A finished one is
            // popped, and the loop goes on with its parent in the same step.
            if (frames.back() != frame) continue;
            if (!frame.done()) break;
            frames.pop_back();
            if (frames.empty()) {
                // Only the outermost failure is taken here; a nested one is thrown into its parent
                // by await_resume, where the parent may catch it. It is read before Stop destroys
                // the coroutine that holds it.
                failure = frame.promise().failure;
                stopped = true;
            }
        }
        executing = false;
        if (stopped) Stop();
        if (failure) std::rethrow_exception(failure);
    }

    void Stop() {
        stopped = true;
        // A routine that stops itself is still running, so its coroutine cannot be destroyed yet;
        // Advance calls Stop again once control is back. The root is emptied before it is
        // destroyed, so a Stop from a destructor inside finds nothing left to do.
        if (!executing) std::exchange(root, std::nullopt).reset();
    }

    /// A failure, the routine's or its wait object's, is logged and ends the routine.
    void Step(bool first) {
        try {
            if (IsOrphan())
                Stop();
            else if (first || IsDue())
                Advance();
        } catch (const std::exception& failure) {
            Stop();
            base::Log::Exception(failure, owner ? owner->Label() : "");
        }
    }

    Handle<Component> owner;
    std::optional<Routine> root;
    std::vector<Routine::Frame> frames;
    bool executing = false;
    bool stopped = false;

    int64_t suspendedInFrame = 0;
    double gameTime = 0;
    double realTime = 0;
    const Waitable* waitable = nullptr;
};

void Routine::Nested::await_resume() const {
    if (child.promise().failure) std::rethrow_exception(child.promise().failure);
}

Routine::Suspension Routine::promise_type::await_transform(NextFrame) const {
    return run->Suspend();
}

Routine::Suspension Routine::promise_type::await_transform(Seconds seconds) const {
    // An amount of zero or less still waits for the next frame, as Suspend is called either way.
    run->gameTime = seconds.amount > 0 ? Time::Now() + seconds.amount : 0;
    return run->Suspend();
}

Routine::Suspension Routine::promise_type::await_transform(RealSeconds seconds) const {
    run->realTime = seconds.amount > 0 ? Time::Unscaled() + seconds.amount : 0;
    return run->Suspend();
}

Routine::Suspension Routine::promise_type::await_transform(const Waitable& waitable) const {
    // A wait that is already over does not cost a frame. In a stopped run it suspends all the
    // same, so that control returns to Advance and the run can end.
    if (!run->stopped && !waitable.KeepWaiting()) return {true};
    run->waitable = &waitable;
    return run->Suspend();
}

Routine::Nested Routine::promise_type::await_transform(const Routine& child) const {
    return {run->Push(child)};
}

bool RoutineHandle::IsRunning() const {
    const auto run = m_Run.lock();
    return run && !run->stopped;
}

void RoutineHandle::Stop() {
    if (const auto run = m_Run.lock()) run->Stop();
}

RoutineRunner& RoutineRunner::Instance() {
    return base::Static<RoutineRunner>();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    const auto run = std::make_shared<detail::RoutineRun>(owner, std::move(routine));
    m_Runs.push_back(run);
    RoutineHandle handle;
    handle.m_Run = run;

    // One component hosts every wait of the scripts, so its ended routines are swept only when its list has doubled.
    std::vector<RoutineHandle>& owned = owner.m_Routines;
    if (owned.size() == owned.capacity()) {
        std::erase_if(owned, [](const RoutineHandle& other) { return !other.IsRunning(); });
        // A list full at 64 with 40 still running keeps those 40 and gets room for at least 80, so
        // the sweeps stay rare as the list grows.
        owned.reserve(2 * owned.size());
    }

    // The owner must know of the routine before its first step, which may already destroy the owner.
    owned.push_back(handle);
    run->Step(true);
    return handle;
}

void RoutineRunner::ResumeDue() {
    // The count is fixed beforehand: routines started during this pass have had their first step
    // already. The index stays valid when such a start makes the list grow, where an iterator
    // would not.
    for (size_t i = 0, count = m_Runs.size(); i < count; ++i)
        if (!m_Runs[i]->stopped) m_Runs[i]->Step(false);
    // Stopped runs are removed only here, after the loop, so that indices do not shift while
    // routines run.
    std::erase_if(m_Runs, [](const auto& run) { return run->stopped; });
}

void RoutineRunner::StopOrphans() {
    // The size is read anew each time, since destroying a routine runs destructors that may start
    // others. Runs are only stopped here and stay listed until ResumeDue sweeps them.
    for (size_t i = 0; i < m_Runs.size(); ++i)
        if (!m_Runs[i]->stopped && m_Runs[i]->IsOrphan()) m_Runs[i]->Stop();
}

}  // namespace adit::engine
