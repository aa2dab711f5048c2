#pragma once

#include "core/scheduler.h"
#include "script/lua_manager.h"

namespace adit::script {

/// The launch member that owns the script VM's life, and the host's gate to the scripts.
class LuaScheduler : public core::Scheduler<LuaScheduler> {
public:
    static void OnSchedulerRegister();

    /// Raised in every launching pass, once the scripts have booted.
    static base::Event<>& ScriptsBooted();

    /// Raised in every recovery pass, once there is no VM. Whatever the scripts fed drops it here.
    static base::Event<>& ScriptsDropped();

    // Both give false, and do nothing, while no VM runs.
    bool SendEvent(int32_t eventId, const lua::ScriptValue& data = {});
    bool CallFunction(std::string_view fullName, std::initializer_list<lua::ScriptValue> args = {});

    /// The scripts of this launch pass are loading or booting, or stopped the pass by failing to.
    bool IsBooting() const { return m_Booting; }

    void LaunchEnd() override;
    engine::Routine Launching() override;
    engine::Routine Recovery() override;

private:
    void OnCreate() override;
    void OnPause(bool paused) override;

    engine::Handle<LuaManager> m_LuaManager;
    bool m_Booting = false;
    bool m_Booted = false;
};

}  // namespace adit::script
