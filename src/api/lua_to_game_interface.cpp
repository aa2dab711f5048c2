#include "api/lua_to_game_interface.h"

#include "api/exports.h"
#include "api/patterns.h"
#include "assets/config/config_scheduler.h"
#include "core/global_variable.h"
#include "core/push_messaging_state.h"
#include "engine/time.h"

namespace adit::api {

void LuaToGameInterface::Init() {
    m_loadingTimeStart = engine::Time::GetClock().LocalNow().ticks;
}

int64_t LuaToGameInterface::GetLoadingCostTime() const {
    // The scripts may write any start, so the difference is allowed to wrap.
    const auto now = static_cast<uint64_t>(engine::Time::GetClock().LocalNow().ticks);
    return static_cast<int64_t>(now - static_cast<uint64_t>(m_loadingTimeStart)) / 1000;
}

void ExportLuaToGameInterface() {
    using Host = LuaToGameInterface;
    SingletonClass<Host>("LuaToGameInterface")
        .Field<&Host::m_loadingTimeStart>("m_loadingTimeStart")
        .Field<&Host::m_GameloadingTimes>("m_GameloadingTimes")
        .Field<&Host::ChannelId>("ChannelId")
        .Property(
            "firebaseInited", [](Host&) { return core::PushMessagingState::Instance().firebaseInited.load(); },
            [](Host&, bool inited) { core::PushMessagingState::Instance().firebaseInited = inited; })
        .Method<&Host::Init>("Init")
        .Method<&Host::GetLoadingCostTime>("GetLoadingCostTime")
        .Method("GetRestartTimes", [](Host& host) { return host.m_GameloadingTimes; })
        .Method("SetRestartTime", [](Host& host, int32_t time) { host.m_GameloadingTimes = time; })
        .Forward<&core::GlobalVariable::IsDebug>("IsDebug")
        .Method("IsNeedSwitchConfig",
                [](Host&, std::string_view variant) {
                    return assets::ConfigScheduler::Instance().NeedSwitchConfigVariant(variant);
                })
        .Method("GetEditorState", [](Host&) { return false; });
}

}  // namespace adit::api
