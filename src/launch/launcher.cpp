/*
 * Runs launch passes over the registered members until one ends with AssetsDirty unset, then tells
 * the scripts to enter the game. Launch is the outer guard: whatever Passes throws is logged and
 * raised through Stopped, and no game event is sent.
 */
#include "launch/launcher.h"

#include "assets/asset_scheduler.h"
#include "base/log.h"
#include "base/statics.h"
#include "core/global_variable.h"
#include "core/scheduler_manager.h"
#include "script/lua_scheduler.h"

namespace adit::launch {

base::Event<const std::exception&>& Launcher::Stopped() {
    // The local type gives this event a static slot of its own.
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
        try {
            co_await SchedulerManager::Launching();
        } catch (const std::exception& failure) {
            // An update whose scripts fail would stop every launch from now on; the package's own are whole.
            assets::AssetScheduler& service = assets::AssetScheduler::Instance();
            // Both conditions must hold for another try; any other failure goes up to Launch and
            // ends the launch.
            if (!script::LuaScheduler::Instance().IsBooting() || !service.UsesInstalledContent()) throw;
            base::Log::Exception(failure);
            service.SetAsideCurrent(failure.what());
            // In a do-while this jumps to the AssetsDirty test, not straight to a new pass, and
            // LaunchEnd is skipped.
            continue;
        }
        co_await engine::NextFrame();
        SchedulerManager::LaunchEnd();
    } while (assets::AssetScheduler::Instance().AssetsDirty);
    script::LuaScheduler::Instance().SendEvent(core::GlobalVariable::Event_GamePlay_EnterGame);
}

}  // namespace adit::launch
