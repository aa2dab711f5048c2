/*
 * Offers game time, engine time and calendar time. Game time comes from TimerManager, frame time
 * and scale from the engine, and the calendar methods take differences of the engine's clock
 * through MillisecondsBetween(). NowTime() depends on M_startTime and ServerStartTime, and
 * NowDateTime() builds on it.
 */
#include "game/time/time_control.h"

#include <cmath>

#include "engine/time.h"
#include "game/time/timer_manager.h"

namespace adit::game {
namespace {

using base::DateTime;
using engine::Time;

constexpr double kSecondsToYear10000 = 315'537'897'600;

int64_t MillisecondsBetween(DateTime from, DateTime to) {
    const int64_t ticks = to.ticks - from.ticks;
    const int64_t whole = ticks / DateTime::kTicksPerMillisecond;
    // Doubling the rest finds the half without fractions: 2.5 ms stays at the even 2, while 3.5 ms
    // goes to 4. The sign is later taken from ticks, because whole is 0 for -0.6 ms.
    const int64_t twiceTheRest = 2 * std::abs(ticks % DateTime::kTicksPerMillisecond);
    const bool away = twiceTheRest > DateTime::kTicksPerMillisecond ||
                      (twiceTheRest == DateTime::kTicksPerMillisecond && whole % 2 != 0);
    return away ? whole + (ticks < 0 ? -1 : 1) : whole;
}

}  // namespace

float TimeControl::GetTime() const {
    return TimerManager::Instance().TimePass;
}

float TimeControl::GetRealTime() const {
    return static_cast<float>(Time::RealSinceStartup());
}

float TimeControl::GetDeltaTime() const {
    return Time::Delta();
}

void TimeControl::SetTimeScale(float scale) const {
    Time::SetScale(DoubleSpeed ? 2 * scale : scale);
}

void TimeControl::ToggleDoubleSpeed() {
    // Works on the engine's present scale and needs the flag as it was before the flip: 1.5
    // becomes 3, and the next call makes it 1.5 again.
    Time::SetScale(DoubleSpeed ? Time::Scale() / 2 : Time::Scale() * 2);
    DoubleSpeed = !DoubleSpeed;
}

void TimeControl::InitializeTimecontrol() {
    Now = MillisecondsBetween(DateTime::UnixEpoch(), Time::GetClock().UtcNow());
}

int64_t TimeControl::NowTime() const {
    return MillisecondsBetween(M_startTime, Time::GetClock().LocalNow()) + ServerStartTime;
}

int64_t TimeControl::ToUnixTime(DateTime localDate) const {
    return MillisecondsBetween(DateTime::UnixEpoch(), Time::GetClock().ToUtc(localDate));
}

DateTime TimeControl::NowDateTime(double addHours) const {
    const int64_t wholeSeconds = DateTime::UnixEpoch().ticks / DateTime::kTicksPerSecond + NowTime() / 1000;
    const double seconds = static_cast<double>(wholeSeconds) + addHours * 3600;
    // Written as a negation so that NaN hours are refused too.
    if (!(seconds >= 0 && seconds < kSecondsToYear10000)) throw base::Error("the date is outside the years 1 to 9999");
    return {std::llround(seconds * 1000) * DateTime::kTicksPerMillisecond};
}

}  // namespace adit::game
