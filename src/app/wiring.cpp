/*
 * Connects the application's layers at startup by registering types and schedulers and then
 * filling in the events and hooks that lower layers offer. The hooks run later, when scripts are
 * dropped or booted, assets recover, a launch stops or a language is asked for. The calls made in
 * them look up their singletons at that time, so nothing has to be held here.
 */
#include "app/wiring.h"

#include "api/exports.h"
#include "app/boot.h"
#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "assets/scene_scheduler.h"
#include "core/runtime_scheduler.h"
#include "device/lifecycle.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_tools.h"
#include "game/time/timer_manager.h"
#include "launch/account_scheduler.h"
#include "launch/hotfix_scheduler.h"
#include "launch/launcher.h"
#include "launch/req_server_scheduler.h"
#include "net/http_manager.h"
#include "script/game_to_lua_interface.h"
#include "script/lua_event_manager.h"
#include "script/lua_scheduler.h"
#include "ui/ui_scheduler.h"

namespace adit::app {
namespace {

void RegisterSchedulers() {
    assets::SceneScheduler::OnSchedulerRegister();
    core::RuntimeScheduler::OnSchedulerRegister();
    assets::AssetScheduler::OnSchedulerRegister();
    assets::ConfigScheduler::OnSchedulerRegister();
    ui::UIScheduler::OnSchedulerRegister();
    script::LuaScheduler::OnSchedulerRegister();
    launch::ReqServerScheduler::OnSchedulerRegister();
    launch::HotfixScheduler::OnSchedulerRegister();
    launch::AccountScheduler::OnSchedulerRegister();
}

// Timers, event listeners, web requests and tweens can outlive the scripts that started them, so
// all four are cleared when the scripts go.
void ConnectScriptRecovery() {
    base::Event<>& dropped = script::LuaScheduler::ScriptsDropped();
    dropped.Add([] { game::TimerManager::Instance().DisposeAllTimer(); });
    dropped.Add([] { script::LuaEventManager::Instance().Clear(); });
    dropped.Add([] { net::HttpManager::Instance().DisposeAll(); });
    dropped.Add([] { engine::Tweens::KillAll(); });
}

}  // namespace

void Wire() {
    RegisterTypes();
    RegisterSchedulers();
    assets::AssetScheduler::Recovering().Add(&game::AudioTools::Clear);
    ConnectScriptRecovery();
    script::LuaScheduler::ScriptsBooted().Add(&device::OnScriptsRunning);
    launch::Launcher::Stopped().Add([](const std::exception& failure) {
        // Keeps the failure as text, because the exception is only lent for the call.
        StoppedLaunch() = LaunchFailure{failure.what(), base::TraceOf(failure)};
    });
    // A function rather than a value, so the language is read anew each time it is asked for.
    assets::ConfigScheduler::LanguageTypeSource() = [] {
        return script::GameToLuaInterface::Instance().GetLanguageType();
    };
    api::ExportAll();
}

}  // namespace adit::app
