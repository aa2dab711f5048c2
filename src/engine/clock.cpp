/*
 * Reads the C++ clocks as whole nanoseconds and turns them into seconds since construction or into
 * DateTime ticks of 100 nanoseconds.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace adit::engine {
namespace {

using base::DateTime;

template <class Source>
int64_t Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Source::now().time_since_epoch()).count();
}

}  // namespace

SystemClock::SystemClock() : m_StartNanoseconds(Nanoseconds<std::chrono::steady_clock>()) {}

double SystemClock::Monotonic() const {
    // Subtracts as integers first, so a long uptime costs the double no precision.
    return static_cast<double>(Nanoseconds<std::chrono::steady_clock>() - m_StartNanoseconds) * 1e-9;
}

DateTime SystemClock::UtcNow() const {
    return {DateTime::UnixEpoch().ticks + Nanoseconds<std::chrono::system_clock>() / 100};
}

int64_t SystemClock::LocalOffset(DateTime utc) const {
    const time_t seconds = (utc.ticks - DateTime::UnixEpoch().ticks) / DateTime::kTicksPerSecond;
    tm local{};
    // One hour east of UTC gives 3600 seconds, positive; a failed conversion counts as UTC.
    return localtime_r(&seconds, &local) ? local.tm_gmtoff * DateTime::kTicksPerSecond : 0;
}

void ManualClock::Advance(double seconds) {
    m_Seconds += seconds;
    m_UtcTicks += std::llround(seconds * DateTime::kTicksPerSecond);
}

}  // namespace adit::engine
