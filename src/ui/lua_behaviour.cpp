/*
 * Passes a component's life on to the script module named like its object, and runs script
 * functions later through TimerManager. The tick callback doubles as the key of a timer:
 * ScheduleOnce returns it, the map keeps it under the caller's name, and cancelling hands it back
 * to Dispose.
 */
#include "ui/lua_behaviour.h"

#include "base/log.h"
#include "game/time/timer_manager.h"
#include "script/util.h"

namespace adit::ui {
namespace {

using script::Util;

game::TimerTickCallback ScheduleOnce(const lua::ScriptFunction& function, float seconds) {
    game::TimerTickCallback tick = [function](game::Timer& timer) {
        // The timer is disposed of first, so it is already gone if the function throws.
        game::TimerManager::Instance().Dispose(&timer);
        if (function) function.Call();
    };
    game::TimerManager::Instance().Schedule(seconds, tick, true);
    return tick;
}

}  // namespace

void LuaBehaviour::TimedInvoke(const lua::ScriptFunction& function, float seconds) {
    ScheduleOnce(function, seconds);
}

void LuaBehaviour::TimedInvoke(const lua::ScriptFunction& function, float seconds, const std::string& name) {
    if (name.empty()) return base::Log::Error("InvokeName is empty");
    if (m_TimerTickCallbackMap.contains(name)) return base::Log::Error("Invoke is duplicate : name = {0}", name);
    m_TimerTickCallbackMap.emplace(name, ScheduleOnce(function, seconds));
}

void LuaBehaviour::CancelTimedInvoke(const std::string& name) {
    if (const auto entry = m_TimerTickCallbackMap.extract(name)) game::TimerManager::Instance().Dispose(entry.mapped());
}

void LuaBehaviour::ClearTimedInvokes() {
    // The map is emptied before the loop, so nothing that Dispose sets off can change what is
    // being iterated. Timers without a name are not in it and stay scheduled.
    for (const auto& [name, tick] : std::exchange(m_TimerTickCallbackMap, {}))
        game::TimerManager::Instance().Dispose(tick);
}

void LuaBehaviour::OnCreate() {
    base::Log::Info("LuaBehaviour created: {}", Name());
    Util::CallMethod(Name(), "OnCreate", Owner());
}

void LuaBehaviour::OnStart() {
    Util::CallMethod(Name(), "OnStart");
}

void LuaBehaviour::OnEnable() {
    Util::CallMethod(Name(), "OnShow");
}

void LuaBehaviour::OnDisable() {
    Util::CallMethod(Name(), "OnHide");
}

void LuaBehaviour::OnDestroy() {
    Invoke([&] { Util::CallMethod(Name(), "OnDispose"); });
    // This follows OnDispose, so named timers that the script sets there are dropped too.
    ClearTimedInvokes();
}

void LuaBehaviour::OnFrame() {
    UpdateFunction.CallIfLive();
}

}  // namespace adit::ui
