/*
 * Counts frame time up to TriggerTime, calls the callback and starts over until stopped. Destory()
 * hands the object to TimerManager, and Dispose() raises m_Use, by which OnUpdate() notices that
 * the timer was disposed during its callback.
 */
#include "game/time/timer.h"

#include "base/log.h"
#include "engine/time.h"
#include "game/time/timer_manager.h"

namespace adit::game {

Timer::Timer(float second, TimerTickCallback callback, int groupId)
    : onTimerTick(std::move(callback)), Name(NextName()), TriggerTime(second), GroupId(groupId) {}

std::string Timer::NextName() {
    struct Seq {
        int64_t last = 0;
    };
    return "Timer-" + std::to_string(++base::Static<Seq>().last);
}

void Timer::OnUpdate() {
    if (!Running) return;
    m_CurTime += engine::Time::Delta();
    // The limit must be passed, not just met: at 0.4 seconds a frame and a limit of 1 it fires at
    // 1.2, and the excess of 0.2 is dropped.
    if (!(TriggerTime < m_CurTime)) return;
    m_CurTime = 0;

    const uint64_t use = m_Use;
    // Without a callback the timer just keeps counting.
    if (!onTimerTick || base::Guarded([this] { onTimerTick(*this); })) return;

    // The callback may have disposed this timer, and the object may be serving another by now.
    if (use == m_Use) Stop();
    base::Log::Error("Timer stopped");
}

void Timer::Stop() {
    Running = false;
    m_CurTime = 0;
}

void Timer::Restart() {
    Running = true;
    m_CurTime = 0;
}

void Timer::ResetTriggerTime(float second) {
    TriggerTime = second;
    Restart();
}

void Timer::Destory() {
    Stop();
    TimerManager::Instance().Dispose(this);
}

void Timer::Reset() {
    Running = false;
    Dispose();
}

void Timer::Dispose() {
    ++m_Use;
    m_CurTime = 0;
    GroupId = 0;
    onTimerTick = nullptr;
}

}  // namespace adit::game
