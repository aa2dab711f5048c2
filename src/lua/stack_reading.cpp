#include "lua/stack_reading.h"

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "lua/frame_reading.h"

namespace adit::lua::detail {
namespace {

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
};

/// More than the stack of a fresh state holds.
constexpr int kGrownRoom = 3000;

struct Probe {
    int lie = 0;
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
    claims.payload = static_cast<char*>(lua_touserdata(stack, lua_upvalueindex(1))) + (probe.lie == 6 ? 8 : 0);
    // Only the function's own memory is read, once its address is known to be where the layout puts it.
    if ((claims.function & kBuiltLayout.addressMask) == reinterpret_cast<uintptr_t>(claims.running))
        std::memcpy(&claims.upvalue, static_cast<const char*>(claims.running) + kBuiltLayout.upvalueAt,
                    sizeof claims.upvalue);
    claims.room = Room(stack, probe);
    if (!lua_checkstack(stack, kGrownRoom)) probe.failed = true;
    claims.grownRoom = Room(stack, probe);
    probe.claims.push_back(claims);
}

void Collect(lua_State* stack, Probe& probe) {
    const int count = lua_gettop(stack) + (probe.lie == 1 ? 1 : 0);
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
        if (probe.lie == 2 && sample.type == LUA_TNUMBER && sample.number == 0.5)
            sample.number = std::nextafter(0.5, 1);
        if (probe.lie == 3 && sample.type == LUA_TUSERDATA) ++sample.length;
        if (probe.lie == 4 && sample.type == LUA_TUSERDATA && sample.length == 40)
            sample.pointer = static_cast<const char*>(sample.pointer) + 8;
        if (probe.lie == 5 && sample.type == LUA_TSTRING) sample.type = LUA_TNUMBER;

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

constinit StackLayout gProved;
constinit FrameLayout gProvedFrame;

/// Whether every call found the running function, its first upvalue and the end of the stack's room where the built
/// layout puts them, read in `layout`.
bool HoldClaims(const Probe& probe, const StackLayout& layout) {
    for (const Claims& claims : probe.claims) {
        const bool function = (claims.function & layout.addressMask) == reinterpret_cast<uintptr_t>(claims.running);
        const bool upvalue =
            static_cast<uint32_t>(static_cast<int64_t>(claims.upvalue) >> layout.kindShift) == layout.userdataKind &&
            (claims.upvalue & layout.addressMask) + layout.payloadAt == reinterpret_cast<uintptr_t>(claims.payload);
        // The VM gives a C function room for LUA_MINSTACK values; a pointer that is not the end of that room would not
        // move as the room grows.
        const bool room = claims.room >= LUA_MINSTACK && claims.grownRoom >= kGrownRoom;
        if (!function || !upvalue || !room) return false;
    }
    return !probe.claims.empty();
}

// Upvalue 1 is the lie.
int ProbePushes(lua_State* stack) {
    const int lie = static_cast<int>(lua_tonumber(stack, lua_upvalueindex(1)));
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
            (lua_toboolean(stack, -1) != 0) != (value != (lie == 7)))
            return 0;
        lua_settop(stack, top);
    }
    lua_pushboolean(stack, true);
    return 1;
}

/// Whether a number and a boolean written straight into the stack read back through the public interface as pushed
/// by it. Run once the layout is the built one.
bool HoldPushes(lua_State* stack, int lie) {
    const int top = lua_gettop(stack);
    lua_pushnumber(stack, lie);
    lua_pushcclosure(stack, ProbePushes, 1);
    const bool held = lua_pcall(stack, 0, 1, 0) == 0 && lua_toboolean(stack, -1);
    lua_settop(stack, top);
    return held;
}

/// Whether the probe finds the built layout, with all that it claims.
bool Prove(lua_State* stack, int lie, StackLayout& layout) {
    if constexpr (sizeof(void*) != 8) return false;
    Probe probe{.lie = lie};
    if (!RunDriver(stack, probe) || !FindStackPointers(probe) || !RunDriver(stack, probe)) return false;
    for (size_t way = 0; way < kKindShifts.size(); ++way) {
        if (!Decode(probe, way, layout)) continue;
        if (!HoldClaims(probe, layout)) return false;
        layout.roomAt = kBuiltLayout.roomAt;
        layout.functionAt = kBuiltLayout.functionAt;
        layout.upvalueAt = kBuiltLayout.upvalueAt;
        return layout == kBuiltLayout && HoldPushes(stack, lie);
    }
    return false;
}

}  // namespace

bool AdoptStackLayout(lua_State* stack, int lie) {
    gProved = {};
    if (StackLayout layout; Prove(stack, lie, layout)) gProved = layout;
    gStack = gProved;
    return gStack.on;
}

void LearnStackLayout() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
        if (!state) return;
        luaL_openlibs(state.get());
        if (AdoptStackLayout(state.get(), 0)) AdoptFrameLayout(state.get(), 0);
        gProvedFrame = gFrame;
    });
}

void UseStackLayout(bool use) {
    LearnStackLayout();
    gStack = use ? gProved : StackLayout{};
    gFrame = use ? gProvedFrame : FrameLayout{};
}

}  // namespace adit::lua::detail
