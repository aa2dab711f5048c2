#include "script/lua_scheduler.h"

#include "core/scheduler_manager.h"
#include "script/lua_event_manager.h"

namespace adit::script {

void LuaScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<>, 300);
}

base::Event<>& LuaScheduler::ScriptsDropped() {
    struct Slot : base::Event<> {};
    return base::Static<Slot>();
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
    co_await m_LuaManager->Reboot();
}

engine::Routine LuaScheduler::Recovery() {
    if (CallFunction("Game.OnDispose")) {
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
