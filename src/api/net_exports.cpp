/*
 * Publishes the server clock and two battle frame records to Lua. ExportNet binds most of the
 * clock directly, while two adapters cover what a plain binding does not: an out parameter that
 * becomes a second result, and a setter that can refuse. The clock is a singleton, so scripts
 * reach it through the Instance of its exported base.
 */
#include "api/exports.h"
#include "api/patterns.h"
#include "base/error.h"
#include "core/global_variable.h"
#include "net/battle_frame.h"
#include "net/server_time_manager.h"

namespace adit::api {
namespace {

using Clock = net::ServerTimeManager;

/// The second argument stands for the out value, and is not read.
std::pair<bool, double> UpgradeNowTicks(Clock& clock, double nowTicks, std::optional<double>) {
    // Starts at 0 so that the second result is defined even when the clock writes nothing.
    double serverTicks = 0;
    const bool known = clock.UpgradeNowTicks2ServerTicks(nowTicks, serverTicks);
    // A script receives two values and should test the first before it uses the ticks.
    return {known, serverTicks};
}

/// Only the editor lets the scripts shift the clock, as with `SetGMServerTime`; elsewhere the offset is only read.
void SetGMTimeOffset(Clock& clock, int32_t seconds) {
    // The check comes before the write, so a refused assignment leaves the offset as it was.
    if (!core::GlobalVariable::IsDebug()) throw base::Error("cannot be assigned outside the editor");
    clock.SetGMTimeOffset(seconds);
}

}  // namespace

void ExportNet() {
    // The GMTimeOffset property pairs the clock's own getter with the guarded setter above. The
    // Static entries are called on the class and need no Instance.
    SingletonClass<Clock>("ServerTimeManager")
        .Property<&Clock::ServerTime>("ServerTime")
        .Property<&Clock::ServerZone>("ServerZone")
        .Property<&Clock::GMTimeOffset, &SetGMTimeOffset>("GMTimeOffset")
        .Method<&Clock::SetServerTime>("SetServerTime")
        .Method<&Clock::GetCurrentServerTime>("GetCurrentServerTime")
        .Method<&Clock::GetCurrentServerTimeTicks>("GetCurrentServerTimeTicks")
        .Method<&Clock::SecurityCheck>("SecurityCheck")
        .Method<&Clock::Invalid>("Invalid")
        .Method<&Clock::GetNowTicks>("GetNowTicks")
        .Method<&UpgradeNowTicks>("UpgradeNowTicks2ServerTicks")
        .Static<&Clock::ParseDataTime>("ParseDataTime")
        .Static<&Clock::GetDateTimeTicks>("GetDateTimeTicks")
        .Static<&Clock::GetNowString>("GetNowString")
        .Static<&Clock::GetUtcNowString>("GetUtcNowString")
        .Static<&Clock::GetDateTimeStringBySeconds>("GetDateTimeStringBySeconds")
        .Static<&Clock::GetLocalDateTimeStringByUtcSeconds>("GetLocalDateTimeStringByUtcSeconds")
        .Static<&Clock::Get1970Ticks>("Get1970Ticks");

    // Both records have a constructor, so scripts can build them and fill in the fields.
    lua::Scope()
        .Class<net::MutiplayCtrData>("MutiplayCtrData")
        .Constructor<>()
        .Field<&net::MutiplayCtrData::player_id>("player_id")
        .Field<&net::MutiplayCtrData::angle>("angle");

    lua::Scope()
        .Class<net::SynBattleFrame>("SynBattleFrame")
        .Constructor<>()
        .Field<&net::SynBattleFrame::frame>("frame")
        .Field<&net::SynBattleFrame::datas>("datas");
}

}  // namespace adit::api
