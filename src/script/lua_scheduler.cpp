/*
 * Carries launch, pause and scene events from the host into functions of the script table `Game`,
 * and starts and ends the script VM with the launch passes. Launching takes the manager and
 * reboots it; Recovery disposes of it and removes it. In between, m_LuaManager is the gate: while
 * it is null, calls are dropped and give false.
 */
#include "script/lua_scheduler.h"

#include "assets/scene_scheduler.h"
#include "core/scheduler_manager.h"
#include "script/lua_event_manager.h"

namespace adit::script {

void LuaScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<>, 300);
}

// The local Slot gives this event a type of its own. Static is told nothing but the type, so
// ScriptsDropped needs a different Slot to be a different event.
base::Event<>& LuaScheduler::ScriptsBooted() {
    struct Slot : base::Event<> {};
    return base::Static<Slot>();
}

base::Event<>& LuaScheduler::ScriptsDropped() {
    struct Slot : base::Event<> {};
    return base::Static<Slot>();
}

void LuaScheduler::OnCreate() {
    assets::SceneScheduler::SceneEvents& scenes = assets::SceneScheduler::Events();
    Keep(scenes.SceneAfterLoaded.Subscribe([this](const engine::ScenePtr& scene, engine::LoadSceneMode) {
        if (scene) CallFunction("Game.OnLevelLoaded", {0, scene->Name()});
    }));
    Keep(scenes.SceneBeforeUnloading.Subscribe([this](const std::string& name, bool unloaded) {
        CallFunction("Game.BeforeLevelUnloaded", {0, name, unloaded});
    }));
    Keep(scenes.SceneAfterUnloaded.Subscribe([this](const engine::ScenePtr& scene) {
        if (scene) CallFunction("Game.OnLevelWasUnloaded", {0, scene->Name()});
    }));
    Keep(scenes.SceneStateChanged.Subscribe([this](const std::string& name, bool loaded) {
        CallFunction("Game.OnLevelStateChanged", {0, name, loaded});
    }));
}

bool LuaScheduler::SendEvent(int32_t eventId, const lua::ScriptValue& data) {
    if (!m_LuaManager) return false;
    LuaEventManager::Instance().SendEvent(eventId, data);
    return true;
}

bool LuaScheduler::CallFunction(std::string_view fullName, std::initializer_list<lua::ScriptValue> args) {
    if (!m_LuaManager) return false;
    m_LuaManager->CallFunction(fullName, args);
    return true;
}

void LuaScheduler::LaunchEnd() {
    CallFunction("Game.OnLaunchEnd");
}

engine::Routine LuaScheduler::Launching() {
    m_LuaManager = core::Base::LuaManager();
    m_Booting = true;
    // If Reboot throws, the lines below don't run: m_Booting stays true and m_Booted false until
    // Recovery.
    co_await m_LuaManager->Reboot();
    m_Booting = false;
    m_Booted = true;
    ScriptsBooted().Raise();
}

engine::Routine LuaScheduler::Recovery() {
    m_Booting = false;
    if (m_LuaManager) {
        // Scripts that never finished booting have nothing to dispose of, and may lack the function.
        if (std::exchange(m_Booted, false)) CallFunction("Game.OnDispose");
        // The handle is emptied before Dispose, so a SendEvent or CallFunction during the disposal
        // already gives false.
        std::exchange(m_LuaManager, nullptr)->Dispose();
        core::AppFacade::Instance().RemoveManager(LuaManager::kName);
    }
    ScriptsDropped().Raise();
    co_await engine::NextFrame();
}

void LuaScheduler::OnPause(bool paused) {
    CallFunction("Game.OnAppPause", {paused});
}

}  // namespace adit::script
