#pragma once

#include <cstdint>
#include <string>

#include "base/callback.h"

namespace adit::game {

class Timer;

using TimerTickCallback = base::Callback<void(Timer&)>;

/// Calls its callback each time that its elapsed game time exceeds its trigger time: at most once a frame, and with no
/// catching up. TimerManager makes and ticks the timers.
class Timer {
public:
    Timer() = default;
    explicit Timer(float second, TimerTickCallback callback = {}, int groupId = 0);

    /// "Timer-" and the next sequence number.
    static std::string NextName();

    float CurTime() const { return m_CurTime; }

    /// A callback that fails is logged, and its timer stops.
    void OnUpdate();

    void Stop();
    void Restart();
    void ResetTriggerTime(float second);

    /// Stops the timer and takes it out of the service.
    void Destory();

    // For the pool.
    void Reset();
    void Dispose();

    /// Also the timer's key in the service.
    TimerTickCallback onTimerTick;

    std::string Name;
    float TriggerTime = 0;
    int GroupId = 0;
    bool Running = false;

private:
    float m_CurTime = 0;

    /// Changes whenever the pool takes the object back, so that one use can be told from the next.
    uint64_t m_Use = 0;
};

}  // namespace adit::game
