/*
 * Checks server time and snowflake ids against a device clock that the tests move by hand. The
 * fixture builds an engine for each case, then takes the shared time manager; the id generator is
 * reached through static functions. Expected values assume a server time not yet set and an id
 * sequence that starts from zero, so cases must not inherit state from each other.
 */
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "base/date_format.h"
#include "engine/preferences.h"
#include "net/server_time_manager.h"
#include "net/snowflake_id_creator.h"
#include "support/test_engine.h"

namespace adit::net {
namespace {

using base::DateTime;
using testing::ElementsAre;
using testing::HasSubstr;

// 2024-01-01 00:00:00 UTC, where the test clock stands before a case moves it.
constexpr int64_t kDeviceSeconds = 1'704'067'200;

struct ServerClock : testing::Test {
    void SetDevice(std::string_view utc) { engine.Clock().SetUtcNow(base::ParseDateTime(utc)); }

    // Members are initialised in declaration order, so the engine exists before Instance() is
    // called.
    test::TestEngine engine;
    ServerTimeManager& clock = ServerTimeManager::Instance();
};

TEST_F(ServerClock, UntilItIsSetItComplainsAndGivesTheDevicesTime) {
    double upgraded = 0;
    EXPECT_TRUE(clock.Invalid());
    EXPECT_FALSE(clock.SecurityCheck());
    EXPECT_EQ(clock.ServerTime(), INT64_MIN);
    EXPECT_EQ(clock.ServerZone(), 0);
    EXPECT_EQ(clock.GetCurrentServerTime(), kDeviceSeconds);
    EXPECT_FALSE(clock.UpgradeNowTicks2ServerTicks(0, upgraded));
    EXPECT_EQ(upgraded, kDeviceSeconds);
    // Six calls leave four errors in call order, so at least two of them report nothing.
    EXPECT_THAT(engine.TakeErrors(),
                ElementsAre("ServerTime 未初始化 (the server time is not set yet)",
                            "ServerZone 未初始化 (the server time zone is not set yet)",
                            "ServerTime 未初始化 (the server time is not set yet)", HasSubstr("无法获取服务器时间")));
}

TEST_F(ServerClock, RunsOnRealTimeWhateverTheDeviceSays) {
    engine::Preferences::Instance().SetInt("GM_TIME_OFFSET", 3600);
    engine.Clock().Advance(7);
    clock.SetServerTime(1000, 8);
    engine.Clock().Advance(2.5);

    // 18:42.5 is 1122.5 s, exactly 120 s ahead of the server's 1000 + 2.5; that still passes, and
    // a tenth more does not.
    SetDevice("1970-01-01 00:18:42.5");
    EXPECT_TRUE(clock.SecurityCheck());
    SetDevice("1970-01-01 00:18:42.6");
    EXPECT_FALSE(clock.SecurityCheck());
    // 1002.5 plus the stored offset of 3600 is 4602.5, cut to whole seconds; the zone of 8 adds
    // nothing.
    EXPECT_EQ(clock.GetCurrentServerTime(), 4602);
    EXPECT_EQ(clock.GetCurrentServerTimeTicks(false), 1002.5);

    clock.SetGMTimeOffset(-2);
    EXPECT_EQ(clock.GetCurrentServerTimeTicks(true), 1000.5);
    EXPECT_EQ(engine::Preferences::Instance().GetInt("GM_TIME_OFFSET"), -2);

    // With time already near the top of int64_t, the result must not wrap to a negative number.
    clock.SetServerTime(INT64_MAX, 0);
    EXPECT_GT(clock.GetCurrentServerTime(), 0);
}

TEST_F(ServerClock, ALocalMomentBecomesServerTimeButNeverTheFuture) {
    engine.Clock().SetLocalOffset(8 * DateTime::kTicksPerHour);
    const double then = clock.GetNowTicks();
    // These ticks are local seconds counted from year 1; 62'135'596'800 of them lead up to 1970.
    EXPECT_EQ(then, 62'135'596'800 + kDeviceSeconds + 8 * 3600);

    double upgraded = 0;
    clock.SetServerTime(kDeviceSeconds + 50, 8);
    EXPECT_TRUE(clock.UpgradeNowTicks2ServerTicks(then, upgraded));
    EXPECT_EQ(upgraded, kDeviceSeconds);
    // 100 s later would pass the server's present, which is only 50 s ahead, so the result is
    // capped there.
    clock.UpgradeNowTicks2ServerTicks(then + 100, upgraded);
    EXPECT_EQ(upgraded, kDeviceSeconds + 50);
    EXPECT_THROW(clock.UpgradeNowTicks2ServerTicks(NAN, upgraded), base::Error);
}

TEST_F(ServerClock, ConvertsBetweenSecondsAndTexts) {
    engine.Clock().SetLocalOffset(-2 * DateTime::kTicksPerHour);
    EXPECT_EQ(clock.GetNowString("s"), "2023-12-31T22:00:00");
    EXPECT_EQ(clock.GetUtcNowString("s"), "2024-01-01T00:00:00");
    EXPECT_EQ(clock.GetDateTimeStringBySeconds(1'709'647'629.042, "o"), "2024-03-05T14:07:09.0420000");
    EXPECT_EQ(clock.GetLocalDateTimeStringByUtcSeconds(0, "s"), "1969-12-31T22:00:00");
    // -7e10 lies before year 1, which begins at -62'135'596'800.
    for (const double seconds : {double{NAN}, 1e300, -7e10})
        EXPECT_THROW(clock.GetDateTimeStringBySeconds(seconds, "s"), base::Error);

    EXPECT_EQ(clock.GetDateTimeTicks("1969-12-31 23:59:58.5"), -1.5);
    // -1.5 is cut towards zero; rounding down would give -2.
    EXPECT_EQ(clock.ParseDataTime("1969-12-31 23:59:58.5"), -1);
    EXPECT_EQ(clock.ParseDataTime("soon"), 0);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("soon")));
}

using SnowflakeIds = ServerClock;

TEST_F(SnowflakeIds, ACallRefusedForAClockThatWentBackChangesNothing) {
    SetDevice("1970-01-01 00:01:08.020");
    // Time counts from bit 14 and the worker from bit 10, so 1024 is time 0, worker 1, sequence 0.
    EXPECT_EQ(SnowflakeIDcreator::nextId(), 1024);
    EXPECT_EQ(SnowflakeIDcreator::nextId(), 1025);

    SetDevice("1970-01-01 00:01:08.015");
    EXPECT_EQ(test::FailureOf(SnowflakeIDcreator::nextId),
              "Clock moved backwards.  Refusing to generate id for 5 milliseconds");
    SetDevice("1970-01-01 00:01:08.020");
    // The sequence goes on at 2, so the refused call used up no number.
    EXPECT_EQ(SnowflakeIDcreator::nextId(), 1026);

    SetDevice("1970-01-01 00:01:08.021");
    SnowflakeIDcreator::SetWorkerID(3);
    EXPECT_EQ(SnowflakeIDcreator::nextId(), 1 << 14 | 3 << 10);
}

TEST_F(SnowflakeIds, ThreadsThatUseUpAMillisecondWaitForTheNext) {
    SetDevice("1970-01-01 00:01:08.020");
    std::vector<int64_t> ids[2];
    std::atomic<int> made = 0;
    {
        const auto make = [&](std::vector<int64_t>& own) {
            for (; own.size() < 513; ++made) own.push_back(SnowflakeIDcreator::nextId());
        };
        const std::jthread first(make, std::ref(ids[0]));
        const std::jthread second(make, std::ref(ids[1]));
        // Advancing before all 1024 numbers of this millisecond are taken would change the highest
        // id expected below.
        engine.RunUntil([&] { return made >= 1024; });
        engine.Clock().Advance(0.001);
    }

    std::set<int64_t> all(ids[0].begin(), ids[0].end());
    all.insert(ids[1].begin(), ids[1].end());
    EXPECT_EQ(all.size(), 1026);
    // The last two ids take sequences 0 and 1 of the next millisecond.
    EXPECT_EQ(*all.rbegin(), 1 << 14 | 1024 | 1);
}

}  // namespace
}  // namespace adit::net
