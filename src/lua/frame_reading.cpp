#include "lua/frame_reading.h"

#include <array>
#include <string_view>

namespace adit::lua::detail {
namespace {

/// Where the saved place of the script may lie, in slots below the metamethod's first argument.
constexpr std::array<int32_t, 3> kPlaces{-3, -4, -5};

/// The forms of a read, as the driver names them to the probe.
enum Form { kByName = 1, kByValue, kByByte, kGlobal, kNone };

// Each read is announced by expect(value, form): the value that the read is made on, or for a global the function's
// environment, and then made. The reads come from registers near and far, from a temporary, from a function of any
// number of arguments, at several depths of the stack and in coroutines. Those of the last form are not reads of a
// field, and must come out as none.
constexpr std::string_view kDriver = R"lua(
local expect, newObject, readFromC, handler = ...
local a, b = newObject(), newObject()
local methods = debug.getmetatable(a).__index
local other = newproxy(true)
for _, event in ipairs({ "__len", "__concat", "__unm", "__eq", "__lt", "__call" }) do
    getmetatable(other)[event] = handler
end
local otherToo = newproxy(other)

local function identity(value) return value end

local function reads(o, key)
    expect(o, 1) local _ = o.missing
    expect(o, 2) _ = o[key]
    expect(o, 3) _ = o[7]
    expect(o, 1) _ = o["missing"]
    expect(o, 1) _ = identity(o).missing
    expect(o, 2) _ = identity(o)[key .. ""]
    expect(o, 5) handler(methods, "missing")
    expect(o, 5) pcall(handler, methods, "missing")
    expect(o, 5) coroutine.wrap(handler)(methods, "missing")
    expect(o, 5) readFromC(o)
    expect(o, 5) _ = #other
    expect(o, 5) _ = other .. "x"
    expect(o, 5) _ = -other
    expect(o, 5) _ = other == otherToo
    expect(o, 5) _ = other < otherToo
    expect(o, 5) other()
end

local function global(o)
    local env = setmetatable({}, { __index = o })
    local function read() return missing end
    setfenv(read, env)
    expect(env, 4) read()
end

-- With that many locals before the read.
local function far(count)
    local names = {}
    for i = 1, count do names[i] = "l" .. i end
    local head = count > 0 and ("local " .. table.concat(names, ", ") .. " = 0 ") or ""
    return assert(loadstring(head .. "local reads, o, key = ... reads(o, key) " ..
                             "local o2 = o expect(o2, 1) local _ = o2.missing expect(o2, 3) _ = o2[200]"))
end
local farReads = { far(0), far(3), far(60), far(190) }
for _, f in ipairs(farReads) do setfenv(f, setmetatable({ expect = expect }, { __index = _G })) end

local function varargs(...)
    local o = ...
    expect(o, 1) local _ = o.missing
    reads(...)
end

local function calls(o)
    reads(o, "key")
    global(o)
    varargs(o, 1, 2, 3, 4, 5, 6, 7, 8, 9)
    for _, f in ipairs(farReads) do f(reads, o, "key") end
end

local function deeper(depth, o)
    if depth == 0 then return calls(o) end
    local p, q, r, s, t, u, v, w = depth, depth, depth, depth, depth, depth, depth, depth
    local result = deeper(depth - 1, o)
    return result, p, q, r, s, t, u, v, w
end

for _, depth in ipairs({ 0, 1, 5, 300 }) do deeper(depth, a) deeper(depth, b) end
coroutine.wrap(function() deeper(3, b) end)()
coroutine.wrap(function() deeper(200, a) end)()
)lua";

/// What a candidate reading of the saved place gives for one call.
struct Candidate {
    bool holds = true;
    std::array<int64_t, kNone - 1> operations{-1, -1, -1, -1};

    /// The instructions of the calls that are not reads, which must be none of those.
    std::array<bool, 256> others{};
};

struct Probe {
    int lie = 0;
    bool failed = false;

    // What the coming read is made on.
    Form form = kNone;
    uint64_t expectedBits = 0;

    bool sawType = false;
    uint64_t metamethodType = 0;
    std::array<Candidate, kPlaces.size()> candidates{};
};

constexpr uint64_t kTypeMask = 7;

Probe& ProbeOf(lua_State* stack) {
    return *static_cast<Probe*>(lua_touserdata(stack, lua_upvalueindex(1)));
}

// expect(value, form). The value is kept in the registry, under the probe's address.
int Expect(lua_State* stack) {
    Probe& probe = ProbeOf(stack);
    const uint64_t* slot = stack::Slot(stack, 1);
    if (!slot) return probe.failed = true, 0;
    probe.form = static_cast<Form>(lua_tointeger(stack, 2));
    probe.expectedBits = *slot;
    lua_pushlightuserdata(stack, &probe);
    lua_pushvalue(stack, 1);
    lua_rawset(stack, LUA_REGISTRYINDEX);
    return 0;
}

/// Whether the value that the public interface finds at that register of the calling frame, or as its function's
/// environment for a global, is the expected one.
bool PubliclyThere(lua_State* stack, const Probe& probe, int number) {
    const int top = lua_gettop(stack);
    const frame::Read read{probe.form == kGlobal ? frame::Read::Global : frame::Read::Register, number};
    bool there = frame::PushRead(stack, read);
    if (there) {
        lua_pushlightuserdata(stack, const_cast<Probe*>(&probe));
        lua_rawget(stack, LUA_REGISTRYINDEX);
        there = lua_rawequal(stack, -1, -2);
    }
    lua_settop(stack, top);
    return there;
}

uint32_t InstructionBefore(uint64_t place) {
    uint32_t instruction;
    std::memcpy(&instruction, reinterpret_cast<const char*>(place) - 4, sizeof instruction);
    return instruction;
}

void Judge(lua_State* stack, Probe& probe) {
    const uint64_t* base = stack::PointerAt(stack, gStack.baseAt);
    const uint64_t link = base[-1];
    const bool read = probe.form != kNone;
    if (read) {
        if (probe.sawType && (link & kTypeMask) != probe.metamethodType) probe.failed = true;
        probe.sawType = true;
        probe.metamethodType = link & kTypeMask;
    }
    // Another call must not pass for a read by its link, its place or its instruction. Only a metamethod's frame is
    // read beyond the link.
    if (!probe.sawType || (link & kTypeMask) != probe.metamethodType) {
        if (read) probe.failed = true;
        return;
    }

    for (size_t at = 0; at < kPlaces.size(); ++at) {
        Candidate& candidate = probe.candidates[at];
        const uint64_t place = base[kPlaces[at]];
        if (!read) {
            if (frame::PlausiblePlace(place)) candidate.others[InstructionBefore(place) & 0xff] = true;
            continue;
        }
        if (!candidate.holds) continue;
        if (!frame::PlausiblePlace(place)) {
            candidate.holds = false;
            continue;
        }
        const uint32_t instruction = InstructionBefore(place);
        int64_t& operation = candidate.operations[probe.form - 1];
        if (operation >= 0 && operation != (instruction & 0xff)) candidate.holds = false;
        operation = instruction & 0xff;
        if (probe.form == kGlobal) {
            candidate.holds = candidate.holds && PubliclyThere(stack, probe, 0);
            continue;
        }
        const auto* frame =
            reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(base) - (link & ~kTypeMask));
        const int number = static_cast<int>(instruction >> 24);
        if (frame + number >= base + kPlaces[at] || frame[number] != probe.expectedBits + (probe.lie == 1 ? 1 : 0) ||
            !PubliclyThere(stack, probe, number + (probe.lie == 2 ? 1 : 0)))
            candidate.holds = false;
    }
}

int ProbeIndex(lua_State* stack) {
    Judge(stack, ProbeOf(stack));
    return 0;
}

int NewObject(lua_State* stack) {
    lua_newuserdata(stack, 8);
    lua_createtable(stack, 0, 1);
    lua_createtable(stack, 0, 0);
    lua_createtable(stack, 0, 1);
    lua_pushvalue(stack, lua_upvalueindex(1));
    lua_setfield(stack, -2, "__index");
    lua_setmetatable(stack, -2);
    lua_setfield(stack, -2, "__index");
    lua_setmetatable(stack, -2);
    return 1;
}

int ReadFromC(lua_State* stack) {
    lua_getfield(stack, 1, "missing");
    return 0;
}

/// The one offset before a userdata's payload at which each of several keeps its metatable, or none.
bool FindMetatable(lua_State* stack, int lie, uint32_t& before) {
    const int top = lua_gettop(stack);
    std::array<const char*, 4> payloads{};
    std::array<const void*, 4> metatables{};
    for (size_t i = 0; i < payloads.size(); ++i) {
        payloads[i] = static_cast<const char*>(lua_newuserdata(stack, 8 * i + 1));
        if (i > 0) {
            lua_newtable(stack);
            metatables[i] = lua_topointer(stack, -1);
            lua_setmetatable(stack, -2);
        }
        const uint64_t* slot = stack::Slot(stack, lua_gettop(stack));
        if (!slot || reinterpret_cast<const char*>(*slot & gStack.addressMask) + gStack.payloadAt != payloads[i])
            return lua_settop(stack, top), false;
    }
    if (lie == 3) metatables[1] = metatables[2];
    bool found = false;
    for (uint32_t at = 8; at <= gStack.payloadAt; at += 8) {
        bool holds = true;
        for (size_t i = 0; i < payloads.size(); ++i) {
            uint64_t held;
            std::memcpy(&held, payloads[i] - at, sizeof held);
            holds = holds && held == reinterpret_cast<uintptr_t>(metatables[i]);
        }
        if (!holds) continue;
        if (found) return lua_settop(stack, top), false;
        found = true;
        before = at;
    }
    lua_settop(stack, top);
    return found;
}

bool ProveFrameLayout(lua_State* stack, int lie, FrameLayout& layout) {
    if (!gStack.on) return false;
    FrameLayout proved{.linkAt = -1, .typeMask = kTypeMask};
    if (!FindMetatable(stack, lie, proved.metatableBefore)) return false;

    Probe probe{.lie = lie};
    const int top = lua_gettop(stack);
    bool ran = luaL_loadbuffer(stack, kDriver.data(), kDriver.size(), "=probe") == 0;
    if (ran) {
        // The chunk's arguments: expect, newObject, readFromC and the handler, which newObject's objects use.
        lua_pushlightuserdata(stack, &probe);
        lua_pushcclosure(stack, Expect, 1);
        lua_pushlightuserdata(stack, &probe);
        lua_pushcclosure(stack, ProbeIndex, 1);
        lua_pushvalue(stack, -1);
        lua_pushcclosure(stack, NewObject, 1);
        lua_pushcfunction(stack, ReadFromC);
        lua_pushvalue(stack, top + 3);
        lua_remove(stack, top + 3);
        ran = lua_pcall(stack, 4, 0, 0) == 0;
    }
    lua_settop(stack, top);
    lua_pushlightuserdata(stack, &probe);
    lua_pushnil(stack);
    lua_rawset(stack, LUA_REGISTRYINDEX);
    if (!ran || probe.failed || !probe.sawType) return false;

    const Candidate* chosen = nullptr;
    for (size_t at = 0; at < kPlaces.size(); ++at) {
        const Candidate& candidate = probe.candidates[at];
        if (!candidate.holds) continue;
        if (chosen) return false;
        chosen = &candidate;
        proved.placeAt = kPlaces[at];
    }
    if (!chosen) return false;
    const auto& operations = chosen->operations;
    for (size_t form = 0; form < operations.size(); ++form) {
        if (operations[form] < 0 || chosen->others[operations[form]]) return false;
        for (size_t other = 0; other < form; ++other)
            if (operations[form] == operations[other]) return false;
    }
    proved.readByName = static_cast<uint32_t>(operations[kByName - 1]);
    proved.readByValue = static_cast<uint32_t>(operations[kByValue - 1]);
    proved.readByByte = static_cast<uint32_t>(operations[kByByte - 1]);
    proved.readGlobal = static_cast<uint32_t>(operations[kGlobal - 1]);
    proved.metamethodType = probe.metamethodType;
    proved.on = true;
    layout = proved;
    return true;
}

}  // namespace

bool frame::PushRead(lua_State* state, const Read& read) {
    lua_Debug frame;
    if (read.kind == Read::None || !lua_getstack(state, 1, &frame)) return false;
    if (read.kind == Read::Register) return lua_getlocal(state, &frame, read.number + 1) != nullptr;
    if (!lua_getinfo(state, "f", &frame)) return false;
    lua_getfenv(state, -1);
    lua_remove(state, -2);
    return true;
}

bool AdoptFrameLayout(lua_State* stack, int lie) {
    FrameLayout layout;
    gFrame = ProveFrameLayout(stack, lie, layout) && layout == kBuiltFrame ? layout : FrameLayout{};
    return gFrame.on;
}

}  // namespace adit::lua::detail
