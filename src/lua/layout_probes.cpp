#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "lua/frame_reading.h"

// The probes of the layouts in vm_layout.h: each calls a C function of its own from Lua, reads what the layout says
// beside what the public interface says, and holds only if every reading matches.
namespace adit::lua::detail {

constinit StackLayout gStack;
constinit FrameLayout gFrame;

namespace {

constinit StackLayout gProvedStack;
constinit FrameLayout gProvedFrame;

namespace stack_probe {

/// The probe looks for the two stack pointers among the state's first words.
constexpr int kWindow = 8;

/// And for a userdata's length in the bytes before its payload, this many at most.
constexpr uint32_t kMaxHeader = 128;

/// The two ways of putting a kind into 8 bytes that the probe knows: in the top 17 bits beside a 47-bit address, and
/// in the top 32 bits beside a 32-bit one.
constexpr std::array<uint32_t, 2> kKindShifts{47, 32};

// Calls the probe with the same values from several depths of the stack, and from a coroutine. The extra locals make
// each level take room, so that the deepest calls find the stack grown and moved.
constexpr std::string_view kDriver = R"lua(
local probe, newUserdata, light = ...
local ok, ffi = pcall(require, "ffi")
local cdata = ok and ffi.new("int[2]") or false
local minusZero = 1 / -math.huge
-- Powers of two, since reading the decimal text of a very large or very small number takes the VM long.
local numbers = { 0, minusZero, 1, -1, 0.5, 3, 2^31, 2^53, -2^63, 1.5 * 2^1023, -1.5 * 2^1023, 2^-1074, -2^-1074,
                  math.huge, -math.huge, 0 / 0, -(0 / 0) }
local userdata = { newUserdata(0), newUserdata(1), newUserdata(24), newUserdata(40), newUserdata(57),
                   newUserdata(1000), newUserdata(70001) }

local function calls()
    probe()
    probe(unpack(numbers))
    probe(nil, false, true, "text", "123", {}, print, calls, coroutine.create(calls), light, cdata)
    probe(unpack(userdata))
    probe(7, "7", userdata[3], nil, -0.25, light, userdata[6], true, cdata, 0 / 0)
end

local function deeper(depth)
    if depth == 0 then return calls() end
    local a, b, c, d, e, f, g, h = depth, depth, depth, depth, depth, depth, depth, depth
    local result = deeper(depth - 1)
    return result, a, b, c, d, e, f, g, h
end

for _, depth in ipairs({ 0, 1, 5, 60, 400 }) do deeper(depth) end
coroutine.wrap(function() deeper(3) end)()
coroutine.wrap(function() deeper(300) end)()
)lua";

/// One argument as the public interface sees it, beside its 8 bytes.
struct Sample {
    int type;
    uint64_t bits;
    double number;
    const void* pointer;
    size_t length;
    bool truth;

    /// For each way of reading an address: how far the payload lies after it, and each 4-byte step before the payload
    /// that holds the length, as a bit.
    std::array<uint32_t, kKindShifts.size()> payloadAt{};
    std::array<uint32_t, kKindShifts.size()> lengthSteps{};
};

/// What the built layout claims of a call beyond its arguments, as one call read it.
struct Claims {
    // The running function's 8 bytes where the layout puts them, and its address as the public interface gives it.
    uint64_t function;
    const void* running;

    // The closure's first upvalue, a full userdata: its 8 bytes, read only once the function is known to be there, and
    // its payload as the public interface gives it.
    uint64_t upvalue;
    const void* payload;

    // The room above the top, in slots, before and after the stack is made to hold kGrownRoom more values.
    ptrdiff_t room;
    ptrdiff_t grownRoom;

    // The first argument and the start of the stack, before and after that: growing moves the stack whole.
    const uint64_t* base;
    const uint64_t* start;
    const uint64_t* grownBase;
    const uint64_t* grownStart;
};

/// More than the stack of a fresh state holds.
constexpr int kGrownRoom = 3000;

struct Probe {
    Lie lie = Lie::None;
    bool failed = false;

    // First the stack pointers are found from the words alone; then, with them, every argument is read.
    std::vector<std::array<uintptr_t, kWindow>> words;
    std::vector<int> counts;
    int baseAt = -1;
    int topAt = -1;
    std::vector<Sample> samples;
    std::vector<Claims> claims;
};

uint64_t AddressMask(uint32_t shift) {
    return (uint64_t{1} << shift) - 1;
}

const uint64_t* Top(lua_State* stack, const Probe& probe) {
    return stack::PointerAt(stack, static_cast<uint32_t>(probe.topAt));
}

ptrdiff_t Room(lua_State* stack, const Probe& probe) {
    return stack::PointerAt(stack, kBuiltLayout.roomAt) - Top(stack, probe);
}

void CollectClaims(lua_State* stack, Probe& probe) {
    Claims claims{};
    const uint64_t* base = stack::PointerAt(stack, static_cast<uint32_t>(probe.baseAt));
    claims.function = base[kBuiltLayout.functionAt];
    lua_Debug running;
    if (!lua_getstack(stack, 0, &running) || !lua_getinfo(stack, "f", &running)) {
        probe.failed = true;
        return;
    }
    claims.running = lua_topointer(stack, -1);
    lua_pop(stack, 1);
    claims.payload =
        static_cast<char*>(lua_touserdata(stack, lua_upvalueindex(1))) + (probe.lie == Lie::UpvaluePayload ? 8 : 0);
    // Only the function's own memory is read, once its address is known to be where the layout puts it.
    if ((claims.function & kBuiltLayout.addressMask) == reinterpret_cast<uintptr_t>(claims.running))
        std::memcpy(&claims.upvalue, static_cast<const char*>(claims.running) + kBuiltLayout.upvalueAt,
                    sizeof claims.upvalue);
    claims.room = Room(stack, probe);
    claims.base = base;
    claims.start = stack::PointerAt(stack, kBuiltLayout.stackAt);
    if (!lua_checkstack(stack, kGrownRoom)) probe.failed = true;
    claims.grownRoom = Room(stack, probe);
    claims.grownBase = stack::PointerAt(stack, static_cast<uint32_t>(probe.baseAt));
    claims.grownStart = probe.lie == Lie::StackStart ? claims.start : stack::PointerAt(stack, kBuiltLayout.stackAt);
    probe.claims.push_back(claims);
}

void Collect(lua_State* stack, Probe& probe) {
    const int count = lua_gettop(stack) + (probe.lie == Lie::ArgumentCount ? 1 : 0);
    if (probe.baseAt < 0) {
        std::array<uintptr_t, kWindow> words;
        std::memcpy(words.data(), stack, sizeof words);
        probe.words.push_back(words);
        probe.counts.push_back(count);
        return;
    }

    const uint64_t* base = stack::PointerAt(stack, static_cast<uint32_t>(probe.baseAt));
    if (stack::PointerAt(stack, static_cast<uint32_t>(probe.topAt)) - base != count) probe.failed = true;
    if (probe.failed) return;

    for (int index = 1; index <= count; ++index) {
        Sample sample{lua_type(stack, index),       base[index - 1],          lua_tonumber(stack, index),
                      lua_touserdata(stack, index), lua_objlen(stack, index), lua_toboolean(stack, index) != 0};
        if (probe.lie == Lie::NumberBits && sample.type == LUA_TNUMBER && sample.number == 0.5)
            sample.number = std::nextafter(0.5, 1);
        if (probe.lie == Lie::UserdataLength && sample.type == LUA_TUSERDATA) ++sample.length;
        if (probe.lie == Lie::UserdataPayload && sample.type == LUA_TUSERDATA && sample.length == 40)
            sample.pointer = static_cast<const char*>(sample.pointer) + 8;
        if (probe.lie == Lie::ValueType && sample.type == LUA_TSTRING) sample.type = LUA_TNUMBER;

        if (sample.type == LUA_TUSERDATA) {
            const auto payload = reinterpret_cast<uintptr_t>(sample.pointer);
            for (size_t way = 0; way < kKindShifts.size(); ++way) {
                const uintptr_t address = sample.bits & AddressMask(kKindShifts[way]);
                // Read only the header of the userdata itself, which lies between its address and its payload.
                if (address >= payload || payload - address > kMaxHeader) continue;
                sample.payloadAt[way] = static_cast<uint32_t>(payload - address);
                for (uint32_t before = 4; before <= sample.payloadAt[way]; before += 4) {
                    uint32_t length;
                    std::memcpy(&length, reinterpret_cast<const char*>(payload - before), sizeof length);
                    if (length == sample.length) sample.lengthSteps[way] |= 1u << (before / 4 - 1);
                }
            }
        }
        probe.samples.push_back(sample);
    }
    CollectClaims(stack, probe);
}

int ProbeCall(lua_State* stack) {
    Collect(stack, **static_cast<Probe**>(lua_touserdata(stack, lua_upvalueindex(1))));
    return 0;
}

// Its payload is never read.
int NewUserdata(lua_State* stack) {
    lua_newuserdata(stack, static_cast<size_t>(lua_tonumber(stack, 1)));
    return 1;
}

bool RunDriver(lua_State* stack, Probe& probe) {
    const int top = lua_gettop(stack);
    const bool ran =
        luaL_loadbuffer(stack, kDriver.data(), kDriver.size(), "=probe") == 0 &&
        (*static_cast<Probe**>(lua_newuserdata(stack, sizeof(Probe*))) = &probe, lua_pushcclosure(stack, ProbeCall, 1),
         lua_pushcfunction(stack, NewUserdata), lua_pushlightuserdata(stack, &probe), lua_pcall(stack, 3, 0, 0) == 0);
    lua_settop(stack, top);
    return ran && !probe.failed;
}

/// The one pair of words that, in every call, lie as far apart as the call has arguments.
bool FindStackPointers(Probe& probe) {
    for (int base = 0; base < kWindow; ++base) {
        for (int top = 0; top < kWindow; ++top) {
            bool fits = base != top;
            for (size_t call = 0; fits && call < probe.words.size(); ++call) {
                const uintptr_t from = probe.words[call][base];
                const uintptr_t to = probe.words[call][top];
                fits = from != 0 && from % 8 == 0 && to - from == static_cast<uintptr_t>(probe.counts[call]) * 8;
            }
            if (!fits) continue;
            if (probe.baseAt >= 0) return false;
            probe.baseAt = base * 8;
            probe.topAt = top * 8;
        }
    }
    return probe.baseAt >= 0;
}

bool SameNumber(uint64_t bits, double number) {
    double read;
    std::memcpy(&read, &bits, sizeof read);
    return std::isnan(number) ? std::isnan(read) : std::bit_cast<uint64_t>(number) == bits;
}

/// Whether the samples read as the public interface sees them when a kind is shifted as the `way`th way says.
bool Decode(const Probe& probe, size_t way, StackLayout& layout) {
    const uint32_t shift = kKindShifts[way];
    const auto kindOf = [&](const Sample& sample) {
        return static_cast<uint32_t>(static_cast<int64_t>(sample.bits) >> shift);
    };

    uint32_t numberKindMax = 0;
    std::array<std::optional<uint64_t>, 2> booleans;
    bool sawUserdata = false;
    uint32_t userdataKind = 0, payloadAt = 0, lengthSteps = ~0u;
    for (const Sample& sample : probe.samples) {
        if (sample.type == LUA_TNUMBER) {
            if (!SameNumber(sample.bits, sample.number)) return false;
            numberKindMax = std::max(numberKindMax, kindOf(sample));
        } else if (sample.type == LUA_TUSERDATA) {
            if (sawUserdata && (kindOf(sample) != userdataKind || sample.payloadAt[way] != payloadAt)) return false;
            sawUserdata = true;
            userdataKind = kindOf(sample);
            payloadAt = sample.payloadAt[way];
            lengthSteps &= sample.lengthSteps[way];
        } else if (sample.type == LUA_TBOOLEAN) {
            std::optional<uint64_t>& bits = booleans[sample.truth];
            if (bits && *bits != sample.bits) return false;
            bits = sample.bits;
        }
    }
    if (!booleans[0] || !booleans[1] || *booleans[0] == *booleans[1]) return false;
    if (!sawUserdata || payloadAt == 0 || !std::has_single_bit(lengthSteps)) return false;

    // Every other value must be told from a number and from a full userdata by its kind alone.
    for (const Sample& sample : probe.samples) {
        if (sample.type == LUA_TNUMBER || sample.type == LUA_TUSERDATA) continue;
        if (kindOf(sample) <= numberKindMax || kindOf(sample) == userdataKind) return false;
    }
    if (userdataKind <= numberKindMax) return false;

    layout = {.on = true,
              .baseAt = static_cast<uint32_t>(probe.baseAt),
              .topAt = static_cast<uint32_t>(probe.topAt),
              .kindShift = shift,
              .numberKindMax = numberKindMax,
              .userdataKind = userdataKind,
              .addressMask = AddressMask(shift),
              .payloadAt = payloadAt,
              .lengthBefore = 4 * static_cast<uint32_t>(std::countr_zero(lengthSteps) + 1),
              .falseBits = *booleans[0],
              .trueBits = *booleans[1]};
    return true;
}

/// Whether every call found the running function, its first upvalue and the end of the stack's room where the built
/// layout puts them, read in `layout`.
bool HoldClaims(const Probe& probe, const StackLayout& layout) {
    bool moved = false;
    for (const Claims& claims : probe.claims) {
        const bool function = (claims.function & layout.addressMask) == reinterpret_cast<uintptr_t>(claims.running);
        const bool upvalue =
            static_cast<uint32_t>(static_cast<int64_t>(claims.upvalue) >> layout.kindShift) == layout.userdataKind &&
            (claims.upvalue & layout.addressMask) + layout.payloadAt == reinterpret_cast<uintptr_t>(claims.payload);
        // The VM gives a C function room for LUA_MINSTACK values; a pointer that is not the end of that room would not
        // move as the room grows.
        const bool room = claims.room >= LUA_MINSTACK && claims.grownRoom >= kGrownRoom;
        // The start lies below every frame, and moves with the stack when it grows, as one that was not its start
        // would not.
        const bool start = claims.start <= claims.base && claims.grownStart <= claims.grownBase &&
                           claims.base - claims.start == claims.grownBase - claims.grownStart;
        if (!function || !upvalue || !room || !start) return false;
        moved = moved || claims.base != claims.grownBase;
    }
    return moved;
}

// Upvalue 1 is whether to lie about a boolean.
int ProbePushes(lua_State* stack) {
    const bool lie = lua_toboolean(stack, lua_upvalueindex(1));
    constexpr std::array kNumbers{0.0, -0.0, 0.5, -3.0, 0x1p53, -0x1.8p1023, 0x1p-1074, HUGE_VAL, -HUGE_VAL};
    for (const double number : kNumbers) {
        const int top = lua_gettop(stack);
        if (!stack::Push(stack, std::bit_cast<uint64_t>(number)) || lua_gettop(stack) != top + 1) return 0;
        lua_pushnumber(stack, number);
        if (lua_type(stack, -2) != LUA_TNUMBER || !lua_rawequal(stack, -1, -2) ||
            std::bit_cast<uint64_t>(lua_tonumber(stack, -2)) != std::bit_cast<uint64_t>(number))
            return 0;
        lua_settop(stack, top);
    }
    for (const bool value : {false, true}) {
        const int top = lua_gettop(stack);
        if (!stack::Push(stack, value ? kBuiltLayout.trueBits : kBuiltLayout.falseBits) ||
            lua_gettop(stack) != top + 1 || lua_type(stack, -1) != LUA_TBOOLEAN ||
            (lua_toboolean(stack, -1) != 0) != (value != lie))
            return 0;
        lua_settop(stack, top);
    }
    lua_pushboolean(stack, true);
    return 1;
}

/// Whether a number and a boolean written straight into the stack read back through the public interface as pushed
/// by it. Run once the layout is the built one.
bool HoldPushes(lua_State* stack, Lie lie) {
    const int top = lua_gettop(stack);
    lua_pushboolean(stack, lie == Lie::PushedBoolean);
    lua_pushcclosure(stack, ProbePushes, 1);
    const bool held = lua_pcall(stack, 0, 1, 0) == 0 && lua_toboolean(stack, -1);
    lua_settop(stack, top);
    return held;
}

/// Whether the probe finds the built layout, with all that it claims.
bool Prove(lua_State* stack, Lie lie, StackLayout& layout) {
    if constexpr (sizeof(void*) != 8) return false;
    Probe probe{.lie = lie};
    if (!RunDriver(stack, probe) || !FindStackPointers(probe) || !RunDriver(stack, probe)) return false;
    for (size_t way = 0; way < kKindShifts.size(); ++way) {
        if (!Decode(probe, way, layout)) continue;
        if (!HoldClaims(probe, layout)) return false;
        layout.roomAt = kBuiltLayout.roomAt;
        layout.stackAt = kBuiltLayout.stackAt;
        layout.functionAt = kBuiltLayout.functionAt;
        layout.upvalueAt = kBuiltLayout.upvalueAt;
        return layout == kBuiltLayout && HoldPushes(stack, lie);
    }
    return false;
}

}  // namespace stack_probe

namespace frame_probe {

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

-- A read that is the function's last but its return, after that many more instructions: one each.
local function tail(count)
    return assert(loadstring("local o, expect = ... " .. string.rep("local _ = 0 ", count) ..
                             "expect(o, 1, " .. count .. ") return o.missing"))
end
local tailReads = { tail(0), tail(1), tail(7), tail(150) }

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
    for _, f in ipairs(tailReads) do f(o, expect) end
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

    /// For a read that is its function's last but the return, the distance of its place from the function's first
    /// instruction when no instructions were added, which is the same for all such reads.
    int64_t placeFromStart = -1;
};

struct Probe {
    Lie lie = Lie::None;
    bool failed = false;

    // What the coming read is made on.
    Form form = kNone;
    uint64_t expectedBits = 0;

    // For a read that is its function's last but the return, the instructions that were added before it.
    int64_t added = -1;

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
    probe.added = lua_isnumber(stack, 3) ? lua_tointeger(stack, 3) : -1;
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

bool PlausiblePlace(uint64_t bits) {
    return bits >= 0x10000 && bits % 4 == 0 && bits >> 47 == 0;
}

uint32_t InstructionBefore(uint64_t place) {
    uint32_t instruction;
    std::memcpy(&instruction, reinterpret_cast<const char*>(place) - 4, sizeof instruction);
    return instruction;
}

/// Whether the place lies in the code of the function that the public interface says runs in the script's frame, where
/// the frame's layout finds it, and for a read that is its function's last but the return, follows the instructions
/// that were added before it and precedes the last.
bool InCode(lua_State* stack, const Probe& probe, Candidate& candidate, const uint64_t* frame, uint64_t place) {
    const uint64_t* slot = frame + gStack.functionAt;
    lua_Debug script;
    if (frame >= stack::PointerAt(stack, gStack.baseAt) || !stack::InStack(stack, slot) ||
        !lua_getstack(stack, 1, &script) || !lua_getinfo(stack, "f", &script))
        return false;
    const uint64_t* running = stack::Slot(stack, lua_gettop(stack));
    const bool same = running && *running == *slot && !lua_iscfunction(stack, -1);
    lua_pop(stack, 1);
    if (!same || stack::KindOf(*slot) != kBuiltFrame.functionKind) return false;
    const char* function = reinterpret_cast<const char*>(*slot & gStack.addressMask);
    if (function[kBuiltFrame.luaMarkAt] != 0) return false;
    uint64_t code;
    std::memcpy(&code, function + kBuiltFrame.codeAt, sizeof code);
    if (probe.lie == Lie::CodeStart) code += 4;
    // Near the place, before its count is read.
    if (!PlausiblePlace(code) || place <= code || place - code > (uint64_t{1} << 20)) return false;
    uint32_t count;
    std::memcpy(&count, reinterpret_cast<const char*>(code) - kBuiltFrame.countBefore, sizeof count);
    if (probe.lie == Lie::InstructionCount) ++count;
    if (place > code + 4 * uint64_t{count}) return false;
    if (probe.added < 0) return true;
    const auto fromStart = static_cast<int64_t>(place - code) - 4 * probe.added;
    if (candidate.placeFromStart < 0) candidate.placeFromStart = fromStart;
    return fromStart == candidate.placeFromStart && place == code + 4 * (uint64_t{count} - 1);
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

    // A place is read only where it lies in the code of the script's function.
    const auto* frame = reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(base) - (link & ~kTypeMask));
    for (size_t at = 0; at < kPlaces.size(); ++at) {
        Candidate& candidate = probe.candidates[at];
        const uint64_t place = base[kPlaces[at]];
        if (!read) {
            if (PlausiblePlace(place) && InCode(stack, probe, candidate, frame, place))
                candidate.others[InstructionBefore(place) & 0xff] = true;
            continue;
        }
        if (!candidate.holds) continue;
        if (!PlausiblePlace(place) || !InCode(stack, probe, candidate, frame, place)) {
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
        const int number = static_cast<int>(instruction >> 24);
        if (frame + number >= base + kPlaces[at] ||
            frame[number] != probe.expectedBits + (probe.lie == Lie::RegisterBits ? 1 : 0) ||
            !PubliclyThere(stack, probe, number + (probe.lie == Lie::RegisterNumber ? 1 : 0)))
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
bool FindMetatable(lua_State* stack, Lie lie, uint32_t& before) {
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
    if (lie == Lie::UserdataMetatable) metatables[1] = metatables[2];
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

/// Whether functions of every sort have the kind of a function and no other value has, and only Lua's have their mark.
bool HoldFunctionKind(lua_State* stack, Lie lie) {
    const int top = lua_gettop(stack);
    bool holds = luaL_loadstring(stack, "return ...") == 0;
    lua_pushcfunction(stack, ReadFromC);
    lua_pushinteger(stack, 1);
    lua_pushcclosure(stack, ReadFromC, 1);
    lua_getglobal(stack, "print");
    lua_newtable(stack);
    lua_newuserdata(stack, 8);
    lua_pushliteral(stack, "function");
    lua_pushnumber(stack, 0.5);
    lua_pushthread(stack);
    for (int at = top + 1; holds && at <= lua_gettop(stack); ++at) {
        const uint64_t* slot = stack::Slot(stack, at);
        const bool function =
            lua_type(stack, at) == (lie == Lie::FunctionKind && at == top + 5 ? LUA_TTABLE : LUA_TFUNCTION);
        holds = slot && (stack::KindOf(*slot) == kBuiltFrame.functionKind) == function;
        if (!holds || !function) continue;
        const char mark = reinterpret_cast<const char*>(*slot & gStack.addressMask)[kBuiltFrame.luaMarkAt];
        holds = (mark == 0) == (lua_iscfunction(stack, at) == (lie == Lie::LuaMark));
    }
    lua_settop(stack, top);
    return holds;
}

bool ProveFrameLayout(lua_State* stack, Lie lie, FrameLayout& layout) {
    if (!gStack.on) return false;
    FrameLayout proved{.linkAt = -1, .typeMask = kTypeMask};
    if (!FindMetatable(stack, lie, proved.metatableBefore) || !HoldFunctionKind(stack, lie)) return false;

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
    if (!chosen || chosen->placeFromStart < 0) return false;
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
    proved.functionKind = kBuiltFrame.functionKind;
    proved.luaMarkAt = kBuiltFrame.luaMarkAt;
    proved.codeAt = kBuiltFrame.codeAt;
    proved.countBefore = kBuiltFrame.countBefore;
    proved.on = true;
    layout = proved;
    return true;
}

}  // namespace frame_probe

}  // namespace

bool AdoptStackLayout(lua_State* stack, Lie lie) {
    StackLayout layout;
    gStack = stack_probe::Prove(stack, lie, layout) ? layout : StackLayout{};
    return gStack.on;
}

bool AdoptFrameLayout(lua_State* stack, Lie lie) {
    FrameLayout layout;
    gFrame = frame_probe::ProveFrameLayout(stack, lie, layout) && layout == kBuiltFrame ? layout : FrameLayout{};
    return gFrame.on;
}

void LearnLayouts() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
        if (!state) return;
        luaL_openlibs(state.get());
        if (AdoptStackLayout(state.get())) AdoptFrameLayout(state.get());
        gProvedStack = gStack;
        gProvedFrame = gFrame;
        base::Log::Info("script VM: its stack is read {}, its frames {}",
                        gStack.on ? "in the built layout" : "through its public interface",
                        gFrame.on ? "in the built layout" : "through its public interface");
    });
}

void UseLayouts(bool use) {
    LearnLayouts();
    gStack = use ? gProvedStack : StackLayout{};
    gFrame = use ? gProvedFrame : FrameLayout{};
}

}  // namespace adit::lua::detail
