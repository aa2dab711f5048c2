#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "core/global_variable.h"
#include "lua/export.h"
#include "net/server_time_manager.h"
#include "net/snowflake_id_creator.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using Clock = net::ServerTimeManager;

void SetGMServerTime(int32_t seconds) {
    if (core::GlobalVariable::IsDebug()) Clock::Instance().SetGMTimeOffset(seconds);
}

}  // namespace

void ExportTimeOperations() {
    lua::Scope::Extend<Host>()
        .Method("SetServerTime", [](Host&, int32_t time, int32_t zone) { Clock::Instance().SetServerTime(time, zone); })
        .Method("GetCurrentServerTime", [](Host&) { return Clock::Instance().GetCurrentServerTime(); })
        .Method("GetNowTicksByServerTime",
                [](Host&, bool gmOffset) { return Clock::Instance().GetCurrentServerTimeTicks(gmOffset); })
        .Method("GetGMServerTime", [](Host&) { return Clock::Instance().GMTimeOffset(); })
        .Forward<&SetGMServerTime>("SetGMServerTime")
        .Method("GetNowTicks", [](Host&) { return Clock::Instance().GetNowTicks(); })
        .Forward<&Clock::GetNowString>("GetNowString")
        .Forward<&Clock::GetUtcNowString>("GetUtcNowString")
        .Forward<&Clock::GetDateTimeStringBySeconds>("GetDateTimeStringBySeconds")
        .Forward<&Clock::GetLocalDateTimeStringByUtcSeconds>("GetLocalDateTimeStringByUtcSeconds")
        .Forward<&Clock::ParseDataTime>("ParseDataTime")
        .Forward<&Clock::GetDateTimeTicks>("GetDataTimeTicks")
        .Forward<&Clock::Get1970Ticks>("Get1970Ticks")
        .Method("GetSnowRandomID", [](Host&) { return std::to_string(net::SnowflakeIDcreator::nextId()); });
}

}  // namespace adit::api
