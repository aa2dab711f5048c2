#include "launch/launcher.h"

#include "assets/asset_scheduler.h"
#include "core/global_variable.h"
#include "core/scheduler_manager.h"
#include "script/lua_scheduler.h"

namespace adit::launch {

engine::Routine Launcher::Launch() {
    using core::SchedulerManager;
    do {
        SchedulerManager::LaunchBegin();
        co_await engine::NextFrame();
        co_await SchedulerManager::Recovery();
        co_await engine::NextFrame();
        co_await SchedulerManager::Launching();
        co_await engine::NextFrame();
        SchedulerManager::LaunchEnd();
    } while (assets::AssetScheduler::Instance().AssetsDirty);
    script::LuaScheduler::Instance().SendEvent(core::GlobalVariable::Event_GamePlay_EnterGame);
}

}  // namespace adit::launch
