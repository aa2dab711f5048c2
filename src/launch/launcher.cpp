#include "launch/launcher.h"

#include "assets/asset_scheduler.h"
#include "base/log.h"
#include "base/statics.h"
#include "core/global_variable.h"
#include "core/scheduler_manager.h"
#include "script/lua_scheduler.h"

namespace adit::launch {

base::Event<const std::exception&>& Launcher::Stopped() {
    struct Slot : base::Event<const std::exception&> {};
    return base::Static<Slot>();
}

engine::Routine Launcher::Launch() {
    try {
        co_await Passes();
    } catch (const std::exception& failure) {
        base::Log::Exception(failure, Label());
        Stopped().Raise(failure);
    }
}

engine::Routine Launcher::Passes() {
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
