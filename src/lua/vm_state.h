#pragma once

#include <memory>
#include <vector>

#include <lua.hpp>

#include "base/event.h"
#include "lua/script_value.h"
#include "lua/watchdog.h"

namespace adit::lua {

/// What a VM and the handles into it share. It outlives the VM for as long as a handle does.
struct VmState : std::enable_shared_from_this<VmState> {
    /// What this VM has made for one exported class, as references into its registry.
    struct ClassTables {
        int metatable = LUA_NOREF;
        int instances = LUA_NOREF;

        /// Gives the object of a class whose objects are one of a kind a metatable of its own; LUA_REFNIL for any other
        /// class, and for one that would gain nothing by it.
        int personalise = LUA_NOREF;
    };

    static VmState& Of(lua_State* stack);

    VmState();

    /// Every handle is dead from now on. If a script is running, the VM itself goes when that has returned.
    void Close();

    /// Gives the value under that number of the registry a place of its own on the stack, below every call, where a
    /// positive index reaches it in fewer steps than the registry. 0 while a call runs, or when no place is left.
    int TakePlace(int number);

    /// The place's value may go: at once if no call runs, otherwise when the outermost call has returned.
    void GiveBackPlace(int place);

    /// Does what waited for the outermost call to return.
    void Settle();

    /// No call runs, and the stack is as it is between calls.
    bool AtRest() const;

    /// At the start and at the end of each call that no other encloses.
    void CountCall() { calls.store(calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    lua_State* main;
    bool open = true;
    int depth = 0;
    std::shared_ptr<VmState> closing;

    /// The stack's top between calls: the error handler, then the places taken.
    int resting = 1;

    /// A place was given back during a call, or the VM was closed during one.
    bool unsettled = false;
    std::vector<int> freePlaces;
    std::vector<int> stalePlaces;

    int errorHandler = LUA_NOREF;
    int index = LUA_NOREF;
    int makeAccessors = LUA_NOREF;
    int classByTable = LUA_NOREF;
    std::vector<ClassTables> classes;

    /// Odd while a call runs that no other encloses.
    std::atomic<uint64_t> calls = 0;
    std::unique_ptr<Watchdog> watchdog;

    /// The scripts' listeners on events that outlive the VM.
    std::vector<base::Subscription> subscriptions;

    base::Event<float, float> updateBeat;
    base::Event<> lateBeat;
    base::Event<float> fixedBeat;
};

/// The host's one way into a VM: it gives room on the stack, and leaves the stack as it found it.
class Entry {
public:
    /// What a call may push with no further check, when no other call runs.
    static constexpr int kRoom = 8;

    explicit Entry(VmState& state, int room = 0) : m_State(state), m_Restore(state.resting), m_Base(state.resting) {
        // Between calls the stack holds the error handler, then the places taken, and nothing else.
        if (state.depth != 0 || room > kRoom) Prepare(room);
        if (state.depth++ == 0) state.CountCall();
    }

    ~Entry() {
        if (!m_Balanced && lua_gettop(m_State.main) != m_Restore) lua_settop(m_State.main, m_Restore);
        if (--m_State.depth == 0) {
            m_State.CountCall();
            if (m_State.unsettled) [[unlikely]]
                m_State.Settle();
        }
    }

    Entry(const Entry&) = delete;

    lua_State* Stack() const { return m_State.main; }

    /// Calls the function that lies below its arguments, protected. Its error is thrown as a ScriptError.
    void Call(int argumentCount, int resultCount) const {
        if (lua_pcall(m_State.main, argumentCount, resultCount, m_Handler) != 0) ThrowError(m_State.main);
        // A call without results from the bottom of the stack leaves it as it was: the common case of the calls made
        // every frame, which then need not ask the VM.
        m_Balanced = resultCount == 0 && m_Base == m_Restore;
    }

    /// All that has been left on the stack.
    ScriptValues Results() const;

    /// The call of a function that runs every frame: the function at a place, with no arguments and no results, while
    /// no other call runs. It does what an Entry and its Call do, less what only a nested call needs.
    static void CallPlace(VmState& state, int place) {
        lua_State* stack = state.main;
        state.depth = 1;
        state.CountCall();
        lua_pushvalue(stack, place);
        const int status = lua_pcall(stack, 0, 0, 1);
        state.depth = 0;
        state.CountCall();
        if (status != 0 || state.unsettled) [[unlikely]]
            Conclude(state, status);
    }

private:
    void Prepare(int room);

    /// The error at the top of the stack, which the error handler has given its traceback.
    static ScriptError ErrorAtTop(lua_State* stack);
    [[noreturn]] static void ThrowError(lua_State* stack) { throw ErrorAtTop(stack); }

    /// After CallPlace: restores the stack, settles the state and throws the error, if the call failed.
    static void Conclude(VmState& state, int status);

    VmState& m_State;
    int m_Handler = 1;
    int m_Restore;

    // What lies below the values that the call pushes: the places at rest, or the handler that Prepare pushed.
    int m_Base;
    mutable bool m_Balanced = false;
};

}  // namespace adit::lua
