/*
 * Derives the server's time on demand from a base value and the seconds a stopwatch has counted
 * since it was set, so nothing here has to be ticked. SetServerTime() stores both, and Current()
 * adds them up for the other readings; before the first set it falls back to the device's UTC
 * clock. The static functions need no server time and work from their arguments or the device's
 * clock. Two origins are in use, 1970 and the year 1, so check which one a value counts from
 * before mixing them.
 */
#include "net/server_time_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/date_format.h"
#include "base/log.h"
#include "engine/preferences.h"
#include "engine/time.h"

namespace adit::net {
namespace {

using base::DateTime;
using engine::Time;

constexpr std::string_view kTimeNotSet = "ServerTime 未初始化 (the server time is not set yet)";
// An exclusive bound: the years 1 to 9999 have 3,652,059 days of 86,400 seconds.
constexpr double kSecondsToYear10000 = 315'537'897'600;

using Clock = ServerTimeManager;

// Quotient and remainder both round toward zero, so they share a sign: 15,000,000 ticks give 1 +
// 0.5, and -15,000,000 give -1 - 0.5.
double ToSeconds(int64_t ticks) {
    // In two steps, because a double cannot hold every count of ticks.
    const int64_t whole = ticks / DateTime::kTicksPerSecond;
    return static_cast<double>(whole) + static_cast<double>(ticks % DateTime::kTicksPerSecond) / Clock::SECONDS_2_TICKS;
}

int64_t TicksSince1970(DateTime time) {
    return time.ticks - Clock::DATE_1970_UTC.ticks;
}

double DeviceSeconds() {
    return ToSeconds(TicksSince1970(Time::GetClock().UtcNow()));
}

void RequireDate(double secondsSinceYear1) {
    // The negated form also turns away NaN, which fails both comparisons.
    if (!(secondsSinceYear1 >= 0 && secondsSinceYear1 < kSecondsToYear10000))
        throw base::Error("The time is outside the years 1 to 9999");
}

DateTime FromUnixSeconds(double seconds) {
    RequireDate(seconds + Clock::Get1970Ticks());
    // The range check has to come first, since it keeps the product within what llround can
    // return. Rounding to whole milliseconds drops the noise of the double: 1.2346 seconds become
    // 1235 ms.
    return {Clock::DATE_1970_UTC.ticks + std::llround(seconds * 1000) * DateTime::kTicksPerMillisecond};
}

int64_t ParseTicksSince1970(std::string_view text) {
    int64_t ticks = 0;
    // When the parse throws, the assignment never happens and the 0 stands, the same value that
    // the first moment of 1970 gives.
    base::Guarded([&] { ticks = TicksSince1970(base::ParseDateTime(text)); });
    return ticks;
}

}  // namespace

void ServerTimeManager::Stopwatch::Restart() {
    m_Started = Time::RealSinceStartup();
}

double ServerTimeManager::Stopwatch::ElapsedSeconds() const {
    return Time::RealSinceStartup() - m_Started;
}

void ServerTimeManager::SetServerTime(int64_t serverTime, int64_t timeZone) {
    m_ServerTime = serverTime;
    m_ServerZone = timeZone;
    // The stopwatch must restart with each new base, or the seconds since the previous setting
    // would be counted twice. Set to 1000, the clock reads 1005 five real seconds later.
    m_Stopwatch.Restart();
}

int64_t ServerTimeManager::ServerTime() const {
    if (m_ServerTime) return *m_ServerTime;
    base::Log::Error(kTimeNotSet);
    return std::numeric_limits<int64_t>::min();
}

int64_t ServerTimeManager::ServerZone() const {
    if (m_ServerZone) return *m_ServerZone;
    base::Log::Error("ServerZone 未初始化 (the server time zone is not set yet)");
    return 0;
}

int32_t ServerTimeManager::GMTimeOffset() {
    // Read from the preferences once and then held, so a later change made there directly is not
    // noticed.
    if (!m_GMTimeOffset) m_GMTimeOffset = engine::Preferences::Instance().GetInt(GM_TIME_OFFSET_TAG);
    return *m_GMTimeOffset;
}

void ServerTimeManager::SetGMTimeOffset(int32_t seconds) {
    // An empty optional equals no number, so a first call before any read still writes the
    // preference.
    if (m_GMTimeOffset == seconds) return;
    m_GMTimeOffset = seconds;
    engine::Preferences::Instance().SetInt(std::string(GM_TIME_OFFSET_TAG), seconds);
}

double ServerTimeManager::Current() const {
    if (m_ServerTime) return static_cast<double>(*m_ServerTime) + m_Stopwatch.ElapsedSeconds();
    base::Log::Error(kTimeNotSet);
    return DeviceSeconds();
}

int64_t ServerTimeManager::GetCurrentServerTime() {
    // The scripts may have set any 64-bit time, and the offset has to fit on top of it.
    constexpr double kLimit = 9.2e18;
    // Casting a double outside the 64-bit range is undefined, hence the clamp before it. The type
    // ends near 9.223e18, which leaves about 2.3e16 above the limit for a 32-bit offset. The cast
    // drops the fraction: 1005.9 with an offset of 60 gives 1065.
    return static_cast<int64_t>(std::clamp(Current(), -kLimit, kLimit)) + GMTimeOffset();
}

double ServerTimeManager::GetCurrentServerTimeTicks(bool gmOffset) {
    return Current() + (gmOffset ? GMTimeOffset() : 0);
}

bool ServerTimeManager::SecurityCheck() const {
    // Testing m_ServerTime first keeps Current() from logging an error and from comparing the
    // device's clock with itself. The game master's offset plays no part, and a difference of
    // exactly 120 seconds still passes.
    return m_ServerTime && std::abs(Current() - DeviceSeconds()) <= ALLOWABLE_ERROR_IN_SECONDS;
}

double ServerTimeManager::GetNowTicks() const {
    return ToSeconds(Time::GetClock().LocalNow().ticks);
}

bool ServerTimeManager::UpgradeNowTicks2ServerTicks(double nowTicks, double& serverTicks) const {
    if (!m_ServerTime) {
        serverTicks = DeviceSeconds();
        base::Log::Error("UpgradeNowTicks2ServerTicks异常, 无法获取服务器时间 (the server time is not known yet)");
        return false;
    }
    // Throws before serverTicks is written, and keeps the product below about 3.2e18, so that the
    // cast fits in 64 bits.
    RequireDate(nowTicks);
    const DateTime local{static_cast<int64_t>(nowTicks * SECONDS_2_TICKS)};
    // With the server at 1000, a reading that converts to 990 stays 990, while one of 1030 from a
    // fast device clock is cut to 1000.
    serverTicks = std::min(Current(), ToSeconds(TicksSince1970(Time::GetClock().ToUtc(local))));
    return true;
}

int64_t ServerTimeManager::ParseDataTime(std::string_view text) {
    return ParseTicksSince1970(text) / DateTime::kTicksPerSecond;
}

double ServerTimeManager::GetDateTimeTicks(std::string_view text) {
    return ToSeconds(ParseTicksSince1970(text));
}

std::string ServerTimeManager::GetNowString(std::string_view format) {
    return base::FormatDateTime(Time::GetClock().LocalNow(), format);
}

std::string ServerTimeManager::GetUtcNowString(std::string_view format) {
    return base::FormatDateTime(Time::GetClock().UtcNow(), format);
}

std::string ServerTimeManager::GetDateTimeStringBySeconds(double seconds, std::string_view format) {
    return base::FormatDateTime(FromUnixSeconds(seconds), format);
}

std::string ServerTimeManager::GetLocalDateTimeStringByUtcSeconds(double seconds, std::string_view format) {
    return base::FormatDateTime(Time::GetClock().ToLocal(FromUnixSeconds(seconds)), format);
}

double ServerTimeManager::Get1970Ticks() {
    return ToSeconds(DATE_1970_UTC.ticks);
}

}  // namespace adit::net
