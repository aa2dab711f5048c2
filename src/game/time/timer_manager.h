#pragma once

#include <string_view>

#include "core/singleton.h"
#include "game/pools/object_pool.h"
#include "game/time/timer.h"

namespace adit::game {

/// The repeating timers, keyed by their callbacks, and the sum of the game time. For the main thread.
///
/// The group operations and GetTimerByName() see the snapshot: the timers of the last tick that have not been disposed
/// since. They miss a timer that was scheduled after that tick.
class TimerManager : public core::Singleton<TimerManager> {
public:
    /// Of the timers with this name only one ticks, and it ticks after all others.
    static constexpr std::string_view SKIP_BATTLE = "SKIP_BATTLE";
    static constexpr int Max = 512;

    bool Init();

    /// Replaces the callback's timer, if it has one. The result may be used until the timer is disposed. An empty
    /// callback is an error, and so is a timer beyond Max.
    Timer& Schedule(float durationSecond, TimerTickCallback callback, bool running);
    Timer& Schedule(float durationSecond, TimerTickCallback callback, std::string name, bool running);
    Timer& Schedule(float durationSecond, TimerTickCallback callback, int groupId, bool running);

    bool Contains(const TimerTickCallback& callback) const { return m_PlaceOf.contains(callback.Key()); }

    /// False when there is no such timer.
    bool Dispose(const TimerTickCallback& callback);
    bool Dispose(const Timer* timer) { return timer && Dispose(timer->onTimerTick); }

    void DisposeByGroup(int groupId);

    /// Despite its name, only group 0.
    void DisposeAllTimer();

    void PauseTimerByGroup(int groupId) { SetTimerRunningByGroup(groupId, false); }
    void ContinueTimerByGroup(int groupId) { SetTimerRunningByGroup(groupId, true); }

    /// Null when there is none.
    Timer* GetTimerByName(std::string_view name) const;

    void DebugAllTimer() const;

    /// Ticks each timer once, from the last place to the first. A callback may schedule and dispose any timer: a new
    /// one is first ticked in the next frame, and a disposed one is not ticked any more.
    void OnUpdate();

    /// While false, a tick only advances TimePass.
    bool running = true;

    /// The sum of the scaled frame times of all ticks, in seconds.
    float TimePass = 0;

private:
    /// A timer of group 0 that has no callback and no place yet. One beyond Max is an error.
    ObjectPool::Rental CreateTimer(float time);

    void SetTimerRunningByGroup(int groupId, bool timersRun);

    ObjectPool m_EventPool;
    bool m_Inited = false;

    // A new timer takes the place that was vacated last. The snapshot is a copy of the places in which a disposed timer
    // leaves a gap, so a walk over it is never disturbed.
    std::vector<ObjectPool::Rental> m_Places;
    std::vector<size_t> m_Vacated;
    std::unordered_map<base::CallbackKey, size_t> m_PlaceOf;
    std::vector<Timer*> m_Snapshot;
};

}  // namespace adit::game
