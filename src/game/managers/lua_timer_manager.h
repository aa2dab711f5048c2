#pragma once

#include "core/base.h"

namespace adit::game {

/// What an engine object offers to be the target of a TimerInfo.
class TimerTarget {
public:
    virtual void TimerUpdate() = 0;

protected:
    ~TimerTarget() = default;
};

struct TimerInfo {
    TimerInfo(std::string className, engine::Handle<engine::Object> target)
        : className(std::move(className)), target(std::move(target)) {}

    std::string className;
    engine::Handle<engine::Object> target;

    /// How often it has run.
    int64_t tick = 0;
    bool stop = false;
    bool deleted = false;
};

/// Updates its entries' targets at one interval, from its first tick on. The game's own timers are TimerManager's.
class LuaTimerManager final : public core::Manager {
public:
    using Entry = std::shared_ptr<TimerInfo>;

    static constexpr std::string_view kName = "LuaTimeManager";

    /// Runs at once and then every so many seconds of game time, in place of an earlier start.
    void StartTimer(float seconds);
    void StopTimer() { m_Repeating.Stop(); }

    void AddTimerEvent(const Entry& info);

    // These ignore an entry that is not listed. A removed one leaves the list at the end of the next run.
    void RemoveTimerEvent(const Entry& info) { SetFlag(info, &TimerInfo::deleted, true); }
    void StopTimerEvent(const Entry& info) { SetFlag(info, &TimerInfo::stop, true); }
    void ResumeTimerEvent(const Entry& info) { SetFlag(info, &TimerInfo::stop, false); }

    /// A target that is missing or fails is logged, and the others still run.
    void Run();

    /// What StartTimer() was given. Setting it does not change the running timer.
    float Interval = 0;

private:
    void OnStart() override;

    engine::Routine Repeat(float seconds);
    bool IsListed(const Entry& info) const;
    void SetFlag(const Entry& info, bool TimerInfo::*flag, bool value) const;

    std::vector<Entry> m_Objects;
    engine::RoutineHandle m_Repeating;
};

}  // namespace adit::game
