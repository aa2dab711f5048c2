#pragma once

#include "core/base.h"
#include "game/time/timer.h"
#include "lua/script_value.h"

namespace adit::ui {

/// A component whose life is told to the script module that is named like its object. It also runs a script function
/// each frame, and others once after a while.
class LuaBehaviour : public core::Base {
public:
    void OnInit() {}

    void ReigsterUpdate(lua::ScriptFunction function) { UpdateFunction = std::move(function); }
    void RemoveUpdate() { UpdateFunction = {}; }

    void TimedInvoke(const lua::ScriptFunction& function, float seconds);

    /// The name stays taken after the call has run, until it is cancelled.
    void TimedInvoke(const lua::ScriptFunction& function, float seconds, const std::string& name);
    void CancelTimedInvoke(const std::string& name);
    void ClearTimedInvokes();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnFrame() override;

    lua::FrameFunction UpdateFunction;
    base::TextMap<game::TimerTickCallback> m_TimerTickCallbackMap;
};

}  // namespace adit::ui
