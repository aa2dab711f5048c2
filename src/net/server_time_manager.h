#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "core/singleton.h"

namespace adit::net {

/// The server's clock: the time that the scripts last learned from the server, plus the real time since. Setting the
/// device's clock does not move it. "Ticks" here are seconds with a fraction, and patterns and date texts are those of
/// base/date_format.h.
class ServerTimeManager : public core::Singleton<ServerTimeManager> {
public:
    static constexpr base::DateTime DATE_1970_UTC = base::DateTime::UnixEpoch();
    static constexpr std::string_view GM_TIME_OFFSET_TAG = "GM_TIME_OFFSET";
    static constexpr double TICKS_2_SECONDS = 1e-7;
    static constexpr double SECONDS_2_TICKS = 1e7;
    static constexpr double ALLOWABLE_ERROR_IN_SECONDS = 120;

    /// Seconds since 1970 UTC. The zone is only kept.
    void SetServerTime(int64_t serverTime, int64_t timeZone);

    /// True until the time is set. Until then the readings log an error, and the current time is the device's.
    bool Invalid() const { return !m_ServerTime; }

    // As they were set.
    int64_t ServerTime() const;
    int64_t ServerZone() const;

    /// The seconds by which a game master has shifted the clock. They are kept in the preferences.
    int32_t GMTimeOffset();
    void SetGMTimeOffset(int32_t seconds);

    /// Whole seconds, with the offset.
    int64_t GetCurrentServerTime();
    double GetCurrentServerTimeTicks(bool gmOffset);

    /// Whether the time is set and the device's clock agrees with it.
    bool SecurityCheck() const;

    /// The device's local time, since the start of the year 1.
    double GetNowTicks() const;

    /// Turns an earlier GetNowTicks() into server time, but never into the future. False while the time is not set.
    bool UpgradeNowTicks2ServerTicks(double nowTicks, double& serverTicks) const;

    // From 1970 to the clock reading in the text, whatever its zone. A text that is no date is logged and gives 0.
    static int64_t ParseDataTime(std::string_view text);
    static double GetDateTimeTicks(std::string_view text);

    static std::string GetNowString(std::string_view format);
    static std::string GetUtcNowString(std::string_view format);
    static std::string GetDateTimeStringBySeconds(double seconds, std::string_view format);
    static std::string GetLocalDateTimeStringByUtcSeconds(double seconds, std::string_view format);

    /// From the start of the year 1 to that of 1970.
    static double Get1970Ticks();

private:
    /// Measures real time, which the device's clock setting does not move. It runs from the last Restart().
    class Stopwatch {
    public:
        void Restart();
        double ElapsedSeconds() const;

    private:
        double m_Started = 0;
    };

    double Current() const;

    std::optional<int64_t> m_ServerTime;
    std::optional<int64_t> m_ServerZone;
    std::optional<int32_t> m_GMTimeOffset;
    Stopwatch m_Stopwatch;
};

}  // namespace adit::net
