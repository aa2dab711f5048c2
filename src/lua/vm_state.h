#pragma once

#include <memory>
#include <vector>

#include <lua.hpp>

#include "base/event.h"
#include "lua/script_value.h"

namespace adit::lua {

/// What a VM and the handles into it share. It outlives the VM for as long as a handle does.
struct VmState : std::enable_shared_from_this<VmState> {
    /// What this VM has made for one exported class, as references into its registry.
    struct ClassTables {
        int metatable = LUA_NOREF;
        int instances = LUA_NOREF;

        /// Gives an object a metatable of its own; LUA_REFNIL for a class that would gain nothing by it.
        int personalise = LUA_NOREF;
    };

    static VmState& Of(lua_State* stack);

    VmState();

    /// Every handle is dead from now on. If a script is running, the VM itself goes when that has returned.
    void Close();

    lua_State* main;
    bool open = true;
    int depth = 0;
    std::shared_ptr<VmState> closing;

    int errorHandler = LUA_NOREF;
    int index = LUA_NOREF;
    int makeAccessors = LUA_NOREF;
    int classByTable = LUA_NOREF;
    std::vector<ClassTables> classes;

    /// The scripts' listeners on events that outlive the VM.
    std::vector<base::Subscription> subscriptions;

    base::Event<float, float> updateBeat;
    base::Event<> lateBeat;
    base::Event<float> fixedBeat;
};

/// The host's one way into a VM: it gives room on the stack, and leaves the stack as it found it.
class Entry {
public:
    explicit Entry(VmState& state, int room = 0) : m_State(state) {
        // Between calls the stack holds the error handler and nothing else.
        if (state.depth != 0 || room > kRoom) Prepare(room);
        ++state.depth;
    }

    ~Entry() {
        if (!m_Balanced && lua_gettop(m_State.main) != m_Restore) lua_settop(m_State.main, m_Restore);
        if (--m_State.depth == 0 && !m_State.open) m_State.Close();
    }

    Entry(const Entry&) = delete;

    lua_State* Stack() const { return m_State.main; }

    /// Calls the function that lies below its arguments, protected. Its error is thrown as a ScriptError.
    void Call(int argumentCount, int resultCount) const {
        if (lua_pcall(m_State.main, argumentCount, resultCount, m_Handler) != 0) ThrowError();
        // A call without results from the bottom of the stack leaves it as it was: the common case of the calls made
        // every frame, which then need not ask the VM.
        m_Balanced = resultCount == 0 && m_Handler == m_Restore;
    }

    /// All that has been left on the stack.
    ScriptValues Results() const;

private:
    static constexpr int kRoom = 8;

    void Prepare(int room);
    [[noreturn]] void ThrowError() const;

    VmState& m_State;
    int m_Handler = 1;
    int m_Restore = 1;
    mutable bool m_Balanced = false;
};

}  // namespace adit::lua
