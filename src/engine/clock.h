#pragma once

#include <atomic>

#include "base/date_time.h"

namespace adit::engine {

/// Where all time comes from. Any thread may ask.
class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since the clock was made. It never goes back.
    virtual double Monotonic() const = 0;

    virtual base::DateTime UtcNow() const = 0;

    /// How many ticks local time is ahead of UTC at that moment.
    virtual int64_t LocalOffset(base::DateTime utc) const = 0;

    base::DateTime ToLocal(base::DateTime utc) const { return {utc.ticks + LocalOffset(utc)}; }
    base::DateTime ToUtc(base::DateTime local) const {
        return {local.ticks - LocalOffset({local.ticks - LocalOffset(local)})};
    }
    base::DateTime LocalNow() const { return ToLocal(UtcNow()); }
};

/// The machine's clocks and its time zone.
class SystemClock final : public Clock {
public:
    SystemClock();

    double Monotonic() const override;
    base::DateTime UtcNow() const override;
    int64_t LocalOffset(base::DateTime utc) const override;

private:
    int64_t m_StartNanoseconds;
};

/// A clock that moves only when it is told to. It starts at 2024-01-01 00:00 UTC.
class ManualClock final : public Clock {
public:
    void Advance(double seconds);
    void SetUtcNow(base::DateTime now) { m_UtcTicks = now.ticks; }
    void SetLocalOffset(int64_t ticks) { m_LocalOffset = ticks; }

    double Monotonic() const override { return m_Seconds; }
    base::DateTime UtcNow() const override { return {m_UtcTicks}; }
    int64_t LocalOffset(base::DateTime) const override { return m_LocalOffset; }

private:
    std::atomic<double> m_Seconds = 0;
    std::atomic<int64_t> m_UtcTicks =
        base::DateTime::UnixEpoch().ticks + 1'704'067'200 * base::DateTime::kTicksPerSecond;
    std::atomic<int64_t> m_LocalOffset = 0;
};

}  // namespace adit::engine
