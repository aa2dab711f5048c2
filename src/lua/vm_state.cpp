#include "lua/vm_state.h"

#include <optional>

#include "base/text.h"
#include "lua/box.h"
#include "lua/stack_reading.h"
#include "lua/vm_layout.h"

namespace adit::lua {
namespace {

// The VM does not watch the machine's stack, which calls back and forth between host and scripts use up.
constexpr int kMaxDepth = 120;

// The places taken stay below every call, so they cost the scripts that much of their stack.
constexpr int kMaxPlaces = 2048;

constexpr std::string_view kTraceStart = "\nstack traceback:";

void* StateKey() {
    return reinterpret_cast<void*>(&VmState::Of);
}

std::string ErrorText(lua_State* stack) {
    size_t size = 0;
    const char* text = lua_tolstring(stack, -1, &size);
    return text ? std::string(text, size) : fmt::format("an error that is a {}", luaL_typename(stack, -1));
}

// In `object:Name()` the object lies just after the method that is missing, so the error can say which of its class's
// methods was meant.
std::string NearestMethodNote(lua_State* stack, std::string_view text) {
    constexpr std::string_view kStart = "attempt to call method '";
    const size_t start = text.find(kStart);
    const size_t end = start == std::string_view::npos ? start : text.find('\'', start + kStart.size());
    if (end == std::string_view::npos) return "";
    const std::string_view name = text.substr(start + kStart.size(), end - start - kStart.size());
    lua_Debug frame;
    if (!lua_getstack(stack, 1, &frame)) return "";
    // The call's slots lie above the named locals, and may hold the frame's link between the function and its first
    // argument.
    int sinceNil = 3;
    for (int slot = 1; const char* local = lua_getlocal(stack, &frame, slot); ++slot) {
        const bool temporary = local[0] == '(';
        const detail::Box* box = temporary && sinceNil < 2 ? detail::ToBox(stack, -1) : nullptr;
        sinceNil = temporary && lua_isnil(stack, -1) ? 0 : sinceNil + 1;
        lua_pop(stack, 1);
        if (!box) continue;
        std::vector<std::string_view> methods;
        for (const ClassInfo* info = box->info; info; info = info->Base())
            for (const Member& member : info->members)
                if (member.kind == Member::Kind::Method) methods.push_back(member.name);
        return base::NearestNameNote(name, methods);
    }
    return "";
}

int AddTraceback(lua_State* stack) {
    lua_settop(stack, 1);
    if (!lua_isstring(stack, 1)) luaL_callmeta(stack, 1, "__tostring");
    std::string text = ErrorText(stack);
    text += NearestMethodNote(stack, text);
    lua_pushlstring(stack, text.data(), text.size());
    luaL_traceback(stack, stack, "", 1);
    lua_concat(stack, 2);
    return 1;
}

// An error outside any protected call: no memory, or a failing finaliser.
int Panic(lua_State* stack) {
    throw ScriptError(ErrorText(stack), "");
}

}  // namespace

VmState& VmState::Of(lua_State* stack) {
    lua_pushlightuserdata(stack, StateKey());
    lua_rawget(stack, LUA_REGISTRYINDEX);
    auto* state = static_cast<VmState*>(lua_touserdata(stack, -1));
    lua_pop(stack, 1);
    return *state;
}

VmState::VmState() : main(luaL_newstate()) {
    if (!main) throw base::Error("the script VM cannot be created");
    detail::LearnLayouts();
    lua_atpanic(main, Panic);
    lua_pushlightuserdata(main, StateKey());
    lua_pushlightuserdata(main, this);
    lua_rawset(main, LUA_REGISTRYINDEX);

    lua_pushcfunction(main, AddTraceback);
    lua_pushvalue(main, -1);
    errorHandler = luaL_ref(main, LUA_REGISTRYINDEX);
    watchdog = std::make_unique<Watchdog>(main, calls);
}

void VmState::Close() {
    open = false;
    closing = shared_from_this();
    if (depth > 0) {
        unsettled = true;
        return;
    }

    const std::shared_ptr<VmState> self = std::move(closing);
    ++depth;
    // The VM runs no hook while it closes, and so the watchdog could not stop a finaliser there.
    watchdog.reset();
    lua_close(main);
    main = nullptr;
    subscriptions.clear();
    updateBeat.RemoveAll();
    lateBeat.RemoveAll();
    fixedBeat.RemoveAll();
}

bool VmState::AtRest() const {
    // A positive index counts from the bottom of the stack only while no function runs on it.
    lua_Debug running;
    return open && depth == 0 && lua_getstack(main, 0, &running) == 0 && lua_gettop(main) == resting;
}

int VmState::TakePlace(int number) {
    if (!AtRest()) return 0;
    if (freePlaces.empty()) {
        if (resting >= kMaxPlaces || !lua_checkstack(main, 1 + Entry::kRoom + LUA_MINSTACK)) return 0;
        lua_rawgeti(main, LUA_REGISTRYINDEX, number);
        return resting = lua_gettop(main);
    }
    const int place = freePlaces.back();
    freePlaces.pop_back();
    lua_rawgeti(main, LUA_REGISTRYINDEX, number);
    lua_replace(main, place);
    return place;
}

void VmState::GiveBackPlace(int place) {
    if (!open) return;
    if (!AtRest()) {
        stalePlaces.push_back(place);
        unsettled = true;
        return;
    }
    lua_pushnil(main);
    lua_replace(main, place);
    freePlaces.push_back(place);
}

void VmState::Settle() {
    unsettled = false;
    if (watchdog) watchdog->Settle();
    if (!open) return Close();
    for (const int place : std::exchange(stalePlaces, {})) GiveBackPlace(place);
}

void Entry::Prepare(int room) {
    lua_State* stack = m_State.main;
    if (m_State.depth >= kMaxDepth) throw base::Error("the host and the scripts call each other too deeply");
    if (!lua_checkstack(stack, room + LUA_MINSTACK)) throw base::Error("the script stack is full");
    m_Restore = lua_gettop(stack);
    m_Handler = m_Base = m_Restore + 1;
    lua_rawgeti(stack, LUA_REGISTRYINDEX, m_State.errorHandler);
}

ScriptValues Entry::Results() const {
    lua_State* stack = m_State.main;
    if (!lua_checkstack(stack, kRoom)) throw base::Error("the script stack is full");
    ScriptValues results;
    for (int at = m_Base + 1, top = lua_gettop(stack); at <= top; ++at) results.push_back(ScriptValue::Read(stack, at));
    return results;
}

ScriptError Entry::ErrorAtTop(lua_State* stack) {
    const std::string text = ErrorText(stack);
    const size_t trace = text.find(kTraceStart);
    return {text.substr(0, trace), trace == std::string::npos ? "" : text.substr(trace + 1)};
}

void Entry::Conclude(VmState& state, int status) {
    std::optional<ScriptError> error;
    if (status != 0) {
        error.emplace(ErrorAtTop(state.main));
        lua_settop(state.main, state.resting);
    }
    if (state.unsettled) state.Settle();
    if (error) throw ScriptError(std::move(*error));
}

}  // namespace adit::lua
