/*
 * Runs a list of timer entries at one shared interval. StartTimer() makes the first pass itself
 * and leaves the later ones to the Repeat() routine. Removing or pausing an entry only sets a
 * flag, which Run() reads.
 */
#include "game/managers/lua_timer_manager.h"

#include <algorithm>

#include "base/error.h"
#include "core/app_const.h"

namespace adit {

game::LuaTimerManager& core::Base::TimerManager() {
    return *facade().GetManager<game::LuaTimerManager>(game::LuaTimerManager::kName);
}

}  // namespace adit

namespace adit::game {

void LuaTimerManager::OnStart() {
    StartTimer(core::AppConst::TimerInterval);
}

void LuaTimerManager::StartTimer(float seconds) {
    // Ends the earlier routine, so that two never update the same entries.
    StopTimer();
    Interval = seconds;
    m_Repeating = StartRoutine(Repeat(seconds));

    // Not inside the routine, so that a target can already stop it.
    Run();
}

engine::Routine LuaTimerManager::Repeat(float seconds) {
    for (;;) {
        co_await engine::Seconds(seconds);
        Run();
    }
}

void LuaTimerManager::AddTimerEvent(const Entry& info) {
    if (info && !IsListed(info)) m_Objects.push_back(info);
}

void LuaTimerManager::Run() {
    // By index, because a target may add entries.
    for (size_t index = 0; index < m_Objects.size(); ++index) {
        // A copy, because an entry added by the target may move the vector's storage.
        const Entry info = m_Objects[index];
        if (info->stop || info->deleted) continue;
        Invoke([&] {
            // A null target and one of another type both give null here, and so end in the same
            // error.
            auto* target = dynamic_cast<TimerTarget*>(info->target.Get());
            if (!target) throw base::Error("the timer of \"{}\" has no target that it can update", info->className);
            target->TimerUpdate();
            // Counted after the update, so a failed one does not count.
            ++info->tick;
        });
    }
    // Erasing waits for the end of the loop, since it would shift the indexes.
    std::erase_if(m_Objects, [](const Entry& info) { return info->deleted; });
}

bool LuaTimerManager::IsListed(const Entry& info) const {
    return std::find(m_Objects.begin(), m_Objects.end(), info) != m_Objects.end();
}

void LuaTimerManager::SetFlag(const Entry& info, bool TimerInfo::*flag, bool value) const {
    if (IsListed(info)) (*info).*flag = value;
}

}  // namespace adit::game
