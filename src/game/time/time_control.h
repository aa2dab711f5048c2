#pragma once

#include "base/date_time.h"
#include "core/singleton.h"

namespace adit::game {

/// The game's clock. Its moments are milliseconds, rounded to the nearest and halves to even.
class TimeControl : public core::Singleton<TimeControl> {
public:
    /// The game time that the timer service has counted, in seconds.
    float GetTime() const;

    float GetRealTime() const;
    float GetDeltaTime() const;

    /// The engine gets twice the scale while DoubleSpeed is set.
    void SetTimeScale(float scale) const;
    void ToggleDoubleSpeed();

    /// Sets Now to the present Unix time.
    void InitializeTimecontrol();

    /// The time from M_startTime to the present local time, plus ServerStartTime.
    int64_t NowTime() const;

    int64_t ToUnixTime(base::DateTime localDate) const;

    /// NowTime(), read as a Unix time and cut to whole seconds, plus the hours. Beyond the calendar it is an error.
    base::DateTime NowDateTime(double addHours) const;

    bool DoubleSpeed = false;
    int64_t Now = 0;
    base::DateTime M_startTime;
    int64_t ServerStartTime = 0;
};

}  // namespace adit::game
