#pragma once

#include <functional>
#include <optional>

#include "engine/component.h"
#include "lua/modules.h"
#include "lua/script_value.h"

namespace adit::lua {

/// Where a VM gets its scripts. It has no other source: not the working directory, and no system folder.
struct ScriptSource {
    /// For a module, the name has "/" in place of each ".". Nothing when there is no such script.
    std::function<std::optional<base::Bytes>(std::string_view name)> read;

    /// The places where a missing script was looked for, each on a line of its own.
    std::function<std::string(std::string_view name)> explainMissing;
};

/// What the reference says of a table that the binding's own Lua makes, such as `Routine`: a line a member.
struct PreludeTable {
    std::string_view name;
    std::vector<std::string_view> lines;
};

/// Those that Vm::Start() gives the scripts.
std::vector<PreludeTable> PreludeTables();

/// One LuaJIT VM. An error in a script is a ScriptError for the caller. It may be dropped while a script runs.
class Vm {
public:
    explicit Vm(ScriptSource source);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    /// From now on `require` gives it.
    void OpenModule(const NativeModule& module);

    /// Gives the scripts every class of the Surface.
    void BindSurface();

    /// Gives the scripts `Beats` and `Routine`. Their waits run as step routines on `host`.
    void Start(engine::Component& host);

    /// Only for the scripts to read, in `package.path`.
    void AppendModulePath(std::string_view pattern);

    ScriptValues DoString(std::string_view text, std::string_view chunkName = "script");
    ScriptValues DoFile(std::string_view name);

    ScriptTable Globals() const;
    ScriptTable NewTable() const;

    /// By a name such as "Game.Boot". Empty when there is none.
    ScriptFunction GetFunction(std::string_view dottedName) const;

    void CollectGarbage();

    /// The place in a script whose call into the host runs now, such as "Game.lua:12", and the script's traceback from
    /// there; also in a routine. Nothing when no script calls.
    std::optional<std::pair<std::string, std::string>> CallingPlace() const;

    /// A call into the scripts that runs for longer fails with an error, where its script is; by default after 5 s.
    void LimitCalls(double seconds);

    VmState& State() const { return *m_State; }

private:
    std::shared_ptr<VmState> m_State;
    ScriptFunction m_DoFile;
};

/// Gives a VM its beats: one each frame, one after each frame, and one for each fixed step.
class ScriptPump final : public engine::Component {
public:
    /// Null stops the beats, and so does the VM's end.
    void Attach(const Vm* vm);

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnFixedStep() override;

    std::weak_ptr<VmState> m_State;
};

}  // namespace adit::lua
