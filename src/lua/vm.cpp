/*
 * Runs one script VM for the host. The constructor opens the libraries and runs the host's Lua
 * chunks for binding and loading, handing them C++ functions as arguments and keeping what they
 * return; Start() does the same for routines and beats. Work on the VM goes through an Entry,
 * which supplies the stack and makes the calls. The VmState is shared: Vm closes it at its end,
 * while ScriptPump holds it weakly and raises its beat events.
 */
#include "lua/vm.h"

#include <cstdio>
#include <cstdlib>

#include "base/log.h"
#include "base/lookup.h"
#include "engine/time.h"
#include "lua/export.h"
#include "lua/frame_reading.h"
#include "lua/prelude.h"
#include "lua/property_read.h"

namespace adit::lua {
namespace {

/// A script's wait object, held for as long as a routine waits on it.
struct HeldWait : engine::Waitable {
    detail::Box box;
    const engine::Waitable* waitable = nullptr;

    // Whether the object lives is asked first at each poll, because it may go away during the
    // wait, and `waitable` is null if it was gone at the start. A dead object ends the wait.
    bool KeepWaiting() const override { return box.IsAlive() && waitable->KeepWaiting(); }
};

}  // namespace

template <>
struct detail::Convert<HeldWait> {
    static bool Accepts(lua_State* stack, int index, bool) {
        const Box* box = ToBox(stack, index);
        return box && box->info->toWaitable;
    }
    static HeldWait Get(lua_State* stack, int index) {
        if (!Accepts(stack, index, false)) ThrowMismatch();
        HeldWait held;
        held.box = *ToBox(stack, index);
        // An object that is gone already is accepted, and the wait then ends at its first poll.
        if (held.box.IsAlive()) held.waitable = held.box.info->toWaitable(held.box.object);
        return held;
    }
    // Wait objects are only taken from scripts here, as parameters, so there is nothing to give
    // back but nil.
    static void Push(lua_State* stack, const HeldWait&) { lua_pushnil(stack); }
    static std::string Name() { return "wait object"; }
};

namespace {

// Both parameters are taken by value, so they live in the coroutine's own frame until the wait is
// over. References would dangle once the starting call had returned.
template <class Wait>
engine::Routine After(Wait wait, base::Action action) {
    co_await wait;
    action();
}

void Load(const Entry& entry, std::string_view text, std::string_view chunkName) {
    // The "=" makes Lua show the name as it is, not as `[string "..."]`. The compiled chunk stays
    // on top of the stack, where callers push its arguments above it.
    const std::string name = '=' + std::string(chunkName);
    if (luaL_loadbuffer(entry.Stack(), text.data(), text.size(), name.c_str()) != 0)
        throw ScriptError(std::string(detail::TextAt(entry.Stack(), -1)), "");
}

template <class Signature, class Function>
void PushFunction(lua_State* stack, Function function) {
    detail::Convert<base::Callback<Signature>>::Push(stack, std::move(function));
}

template <class Event>
void PushEvent(lua_State* stack, Event& event) {
    detail::Result<Event&>::Push(stack, event, nullptr);
}

// The host's own chunks: a script never calls from them.
constexpr std::string_view kHostChunks[] = {"=binding", "=loading", "=routines"};

std::optional<std::pair<std::string, std::string>> PlaceIn(lua_State* stack, int depth) {
    lua_Debug frame;
    // Level 0 is the innermost frame, so the first script frame that passes the tests is the
    // nearest caller.
    for (int level = 0; lua_getstack(stack, level, &frame); ++level) {
        if (!lua_getinfo(stack, "Sl", &frame)) continue;
        if (std::string_view(frame.what) == "C") {
            // A routine runs on a stack of its own, which the resume that runs it was given first.
            if (depth < 4 && lua_getlocal(stack, &frame, 1)) {
                lua_State* inner = lua_tothread(stack, -1);
                lua_pop(stack, 1);
                // Any C function's first argument is looked at, so most are no thread and give
                // null. The current stack is passed over, since searching it again would lead
                // nowhere new, and `depth` bounds the nesting.
                if (inner && inner != stack)
                    if (auto place = PlaceIn(inner, depth + 1)) return place;
            }
            continue;
        }
        if (frame.currentline <= 0 || base::Contains(kHostChunks, std::string_view(frame.source))) continue;
        // The traceback starts at this level, which leaves out the host's frames below it in the
        // call. It is copied before the pop, since Lua owns the string.
        luaL_traceback(stack, stack, nullptr, level);
        std::string trace = lua_tostring(stack, -1);
        lua_pop(stack, 1);
        return std::pair(fmt::format("{}:{}", frame.short_src, frame.currentline), std::move(trace));
    }
    return std::nullopt;
}

// Makes a VM operation that may raise a Lua error run as a called function, so that the error
// comes out through entry.Call().
void RunProtected(VmState& state, lua_CFunction function) {
    const Entry entry(state);
    lua_pushcfunction(entry.Stack(), function);
    entry.Call(0, 0);
}

}  // namespace

Vm::Vm(ScriptSource source) : m_State(std::make_shared<VmState>()) {
    const Entry entry(*m_State, LUA_MINSTACK);
    lua_State* stack = entry.Stack();
    luaL_openlibs(stack);
    lua_newtable(stack);
    m_State->classByTable = luaL_ref(stack, LUA_REGISTRYINDEX);

    Load(entry, prelude::kAccessors, "binding");
    lua_pushcfunction(stack, detail::PropertyIndexOf);
    lua_pushcfunction(stack, detail::OwnPropertiesOf);
    lua_pushcfunction(stack, detail::IndexThroughFrameOf);
    lua_pushcfunction(stack, detail::NewIndexBySettersOf);
    lua_pushcfunction(stack, detail::SeeingHooksOf);
    lua_pushboolean(stack, detail::gFrame.on);
    // The counts must match what was pushed and what the chunk takes and returns: five functions
    // and a boolean in, two values out.
    entry.Call(6, 2);
    // luaL_ref() pops the top value, so the results are taken in reverse: the chunk returns the
    // index function first and the accessor maker second.
    m_State->makeAccessors = luaL_ref(stack, LUA_REGISTRYINDEX);
    m_State->index = luaL_ref(stack, LUA_REGISTRYINDEX);

    Load(entry, prelude::kLoading, "loading");
    PushFunction<std::optional<base::Bytes>(std::string_view)>(stack, std::move(source.read));
    PushFunction<std::string(std::string_view)>(stack, std::move(source.explainMissing));
    PushFunction<void(std::string_view)>(stack, [](std::string_view line) { base::Log::Info(line); });

    // The library's own exit would run destructors under the feet of the other threads.
    PushFunction<void(int)>(stack, [](int status) {
        // std::_Exit() does not flush C streams, so buffered output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(status);
    });
    entry.Call(4, 1);
    m_DoFile = ScriptFunction(stack, -1);
}

Vm::~Vm() {
    // Others may still share the state, so it is closed here and not left to the last owner.
    // Members are destroyed after this body, so m_DoFile is released when the state is closed
    // already.
    m_State->Close();
}

void Vm::OpenModule(const NativeModule& module) {
    const Entry entry(*m_State);
    lua_State* stack = entry.Stack();
    lua_getfield(stack, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushlstring(stack, module.name.data(), module.name.size());
    lua_pushcfunction(stack, module.open);
    // The stack holds the table of loaded modules, the name and the opener. The name is copied as
    // the opener's argument, and the original stays below as the key under which lua_rawset()
    // stores the result.
    lua_pushvalue(stack, -2);
    entry.Call(1, 1);
    lua_rawset(stack, -3);
}

void Vm::BindSurface() {
    const Entry entry(*m_State, LUA_MINSTACK);
    detail::BindSurface(entry.Stack());
}

void Vm::Start(engine::Component& hostComponent) {
    // Each function below captures its own copy of this handle, because scripts call them long
    // after Start() has returned.
    const engine::Handle<engine::Component> host = hostComponent;
    const Entry entry(*m_State, LUA_MINSTACK);
    lua_State* stack = entry.Stack();
    Load(entry, prelude::kRoutines, "routines");
    PushFunction<void(base::Action)>(
        stack, [host](base::Action then) { host->StartRoutine(After(engine::NextFrame(), std::move(then))); });
    PushFunction<void(double, base::Action)>(stack, [host](double seconds, base::Action then) {
        host->StartRoutine(After(engine::Seconds(seconds), std::move(then)));
    });
    PushFunction<void(HeldWait, base::Action)>(stack, [host](HeldWait wait, base::Action then) {
        host->StartRoutine(After(std::move(wait), std::move(then)));
    });
    // Answers at once, without starting a routine.
    PushFunction<bool(HeldWait)>(stack, [](const HeldWait& wait) { return wait.KeepWaiting(); });
    // The chunk takes its arguments by position: four functions, then the events in the order
    // update, late, fixed. A change here needs the same change in the chunk and in the count of 7.
    PushEvent(stack, m_State->updateBeat);
    PushEvent(stack, m_State->lateBeat);
    PushEvent(stack, m_State->fixedBeat);
    entry.Call(7, 0);
}

void Vm::AppendModulePath(std::string_view pattern) {
    // Patterns are joined with ";", so "a/?.lua" and then "b/?.lua" give "a/?.lua;b/?.lua". An
    // empty path takes the pattern alone, without a leading separator.
    const ScriptTable package = Globals().Get("package").AsTable();
    const std::string path = package.Get("path").AsText();
    package.Set("path", path + (path.empty() ? "" : ";") + std::string(pattern));
}

ScriptValues Vm::DoString(std::string_view text, std::string_view chunkName) {
    const Entry entry(*m_State);
    Load(entry, text, chunkName);
    entry.Call(0, LUA_MULTRET);
    return entry.Results();
}

ScriptValues Vm::DoFile(std::string_view name) {
    // The name goes to the function that the loading chunk returned, not to Load(), so this
    // follows the chunk's own way of finding scripts.
    const ScriptValue argument = ScriptValue::Borrow(name);
    return m_DoFile.Invoke({&argument, 1});
}

ScriptTable Vm::Globals() const {
    const Entry entry(*m_State);
    lua_pushvalue(entry.Stack(), LUA_GLOBALSINDEX);
    return {entry.Stack(), lua_gettop(entry.Stack())};
}

ScriptTable Vm::NewTable() const {
    const Entry entry(*m_State);
    lua_newtable(entry.Stack());
    return {entry.Stack(), lua_gettop(entry.Stack())};
}

ScriptFunction Vm::GetFunction(std::string_view dottedName) const {
    const Entry entry(*m_State);
    lua_State* stack = entry.Stack();
    const int index = m_State->index;
    lua_pushvalue(stack, LUA_GLOBALSINDEX);
    for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
        // A step through anything but a table, such as a missing scope, gives an empty function
        // and no error.
        if (!lua_istable(stack, -1)) return {};
        end = dottedName.find('.', start);
        // For "Game.Boot" the first pass has start 0 and end 4 and reads "Game". The second starts
        // at 5, finds no dot and reads "Boot" to the end, and npos then stops the loop.
        const std::string_view name = dottedName.substr(start, end - start);
        // The index function goes below the table and the name above it. The call consumes all
        // three and leaves the value found, which is the table for the next step.
        lua_rawgeti(stack, LUA_REGISTRYINDEX, index);
        lua_insert(stack, -2);
        lua_pushlstring(stack, name.data(), name.size());
        entry.Call(2, 1);
    }
    return lua_isfunction(stack, -1) ? ScriptFunction(stack, lua_gettop(stack)) : ScriptFunction();
}

// This text is written by hand and not read from a VM, so a change to what Start() gives the
// scripts must be repeated here. Lines indented by two spaces explain the member before them.
std::vector<PreludeTable> PreludeTables() {
    return {
        {"Beats",
         {"Beats.Update: Event<number, number>, read only",
          "  -- each frame, with the frame's time and its time unscaled", "Beats.Late: Event, read only",
          "  -- after each frame", "Beats.Fixed: Event<number>, read only", "  -- each fixed step, with its time"}},
        {"Routine",
         {"Routine.Start(function, ...) -> coroutine",
          "  -- runs the function as a routine, with the arguments, at once", "Routine.Stop(coroutine?)",
          "  -- it runs no further", "Routine.WaitFrame()", "Routine.WaitSeconds(number)",
          "Routine.Wait(wait object) -> wait object", "  -- waits while it keeps waiting; only a routine can wait"}},
    };
}

std::optional<std::pair<std::string, std::string>> Vm::CallingPlace() const {
    // The search starts at the main stack and reaches running routines through the calls that
    // resumed them.
    return PlaceIn(m_State->main, 0);
}

void Vm::CollectGarbage() {
    // lua_gc() returns 0 for a full collection, which here also tells Lua that the function has no
    // results.
    RunProtected(*m_State, [](lua_State* stack) { return lua_gc(stack, LUA_GCCOLLECT, 0); });
}

void Vm::LimitCalls(double seconds) {
    m_State->watchdog->SetLimit(seconds);
}

void ScriptPump::Attach(const Vm* vm) {
    m_State = vm ? vm->State().weak_from_this() : std::weak_ptr<VmState>();
}

void ScriptPump::OnFrame() {
    // The locked pointer keeps the state, and with it the event, in memory until Raise() returns,
    // even if a handler drops the Vm.
    if (const auto state = m_State.lock())
        state->updateBeat.Raise(engine::Time::Delta(), engine::Time::UnscaledDelta());
}

void ScriptPump::OnLateFrame() {
    if (const auto state = m_State.lock()) state->lateBeat.Raise();
}

void ScriptPump::OnFixedStep() {
    if (const auto state = m_State.lock()) state->fixedBeat.Raise(engine::Time::kFixedStep);
}

}  // namespace adit::lua
