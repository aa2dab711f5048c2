#pragma once

#include <compare>
#include <cstdint>

namespace adit::base {

/// A date and a time of day, in ticks of 100 ns since the start of the year 1. Whether it is local or UTC is for its
/// holder to know.
struct DateTime {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;

    int64_t ticks = 0;

    static constexpr DateTime UnixEpoch() { return {62'135'596'800 * kTicksPerSecond}; }

    /// The fraction is dropped.
    constexpr int64_t UnixMilliseconds() const { return (ticks - UnixEpoch().ticks) / kTicksPerMillisecond; }

    friend constexpr auto operator<=>(DateTime left, DateTime right) = default;
};

}  // namespace adit::base
