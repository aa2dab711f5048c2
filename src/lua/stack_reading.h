#pragma once

#include <cstdint>
#include <cstring>

#include <lua.hpp>

namespace adit::lua::detail {

/// A faster reading of a running C function's arguments, straight from the VM's memory, proved when the first VM is
/// made.
///
/// Nothing of it comes from the VM's own headers. A probe, called from Lua with values of every kind (numbers of known
/// bits, nil, booleans, strings, a table, functions, a coroutine, full userdata of several sizes, a light userdata and
/// a C data value), finds where the state keeps the frame's first argument and the slot after its last, how a value
/// gives its kind, its number or its object, and where a full userdata keeps its length. Each reading is compared with
/// the VM's public interface, at several depths of the stack and in a coroutine, and the layout is used only if every
/// one of them matches exactly and the layout is the built one, below. Otherwise, and for a VM built in a way that the
/// probe does not know, `gStack.on` stays false and everything is read through the public interface.
///
/// Only what a call reads most is read this way: the count of arguments, a number and a host object's userdata, and
/// the userdata that a C closure of the binding keeps as its first upvalue. Any other value, an index outside the
/// frame, and a value that does not decode as it should, are left to the public interface, so what a script sees is
/// the same either way. A number or a boolean that a call gives back is written the same way, where the stack has
/// room for it; the probe then reads each kind of those back through the public interface.
struct StackLayout {
    bool on = false;

    /// Where the lua_State keeps its pointers to the first argument and to the slot after the last, and to the end of
    /// the stack's room: a value is pushed only while the slot after it lies below that end.
    uint32_t baseAt = 0;
    uint32_t topAt = 0;
    uint32_t roomAt = 0;

    /// The running function lies this many slots below its first argument; a C closure's first upvalue this many
    /// bytes after the closure's address.
    int32_t functionAt = 0;
    uint32_t upvalueAt = 0;

    /// A value's kind: its 8 bytes as a signed number, shifted right by this, as an unsigned 32-bit number.
    uint32_t kindShift = 0;

    /// A value whose kind is at most this is a number, its bits those of a double.
    uint32_t numberKindMax = 0;

    uint32_t userdataKind = 0;

    /// The bits of a value that hold its object's address.
    uint64_t addressMask = 0;

    /// A full userdata's payload lies this far after its object's address, and its length, 32 bits, this far before
    /// the payload.
    uint32_t payloadAt = 0;
    uint32_t lengthBefore = 0;

    uint64_t falseBits = 0;
    uint64_t trueBits = 0;

    bool operator==(const StackLayout&) const = default;
};

/// The layout that the readings below are compiled for, so that each is a few instructions with the offsets in them:
/// the one that the probe finds in the VM of 64-bit references, as the VM is built for every 64-bit processor that
/// runs the host. A VM that the probe finds laid out otherwise is read through the public interface alone.
inline constexpr StackLayout kBuiltLayout{.on = true,
                                          .baseAt = 32,
                                          .topAt = 40,
                                          .roomAt = 48,
                                          .functionAt = -2,
                                          .upvalueAt = 48,
                                          .kindShift = 47,
                                          .numberKindMax = 0xffff'fff0,
                                          .userdataKind = 0xffff'fff3,
                                          .addressMask = 0x7fff'ffff'ffff,
                                          .payloadAt = 48,
                                          .lengthBefore = 24,
                                          .falseBits = 0xffff'7fff'ffff'ffff,
                                          .trueBits = 0xfffe'ffff'ffff'ffff};

/// As proved: the built layout, or off.
inline constinit StackLayout gStack;

/// Runs the probe in a state of its own, once for the process, and switches the reading on if it holds.
void LearnStackLayout();

/// Runs the probe on `stack`, a fresh state with the standard libraries open, and reads the stack in the proved layout
/// from now on if it holds, or through the public interface alone if not. `lie`, for the tests, falsifies one of the
/// public interface's answers: 0 for none. Returns whether the layout is used.
bool AdoptStackLayout(lua_State* stack, int lie);

/// For the tests: reading through the public interface alone, or the proved layouts of the stack and of the frames
/// again.
void UseStackLayout(bool use);

namespace stack {

[[gnu::always_inline]] inline const uint64_t* PointerAt(const lua_State* state, uint32_t offset) {
    const uint64_t* pointer;
    std::memcpy(&pointer, reinterpret_cast<const char*>(state) + offset, sizeof pointer);
    return pointer;
}

/// The argument at `index`, or null when it is not a plain argument of the running frame.
[[gnu::always_inline]] inline const uint64_t* Slot(const lua_State* state, int index) {
    const uint64_t* base = PointerAt(state, kBuiltLayout.baseAt);
    if (index <= 0 || index > PointerAt(state, kBuiltLayout.topAt) - base) return nullptr;
    return base + (index - 1);
}

[[gnu::always_inline]] inline uint32_t KindOf(uint64_t bits) {
    return static_cast<uint32_t>(static_cast<int64_t>(bits) >> kBuiltLayout.kindShift);
}

/// Writes the 8 bytes of a value on top of the stack, if the stack has room for it without growing.
[[gnu::always_inline]] inline bool Push(lua_State* state, uint64_t bits) {
    auto* top = const_cast<uint64_t*>(PointerAt(state, kBuiltLayout.topAt));
    if (top + 1 >= PointerAt(state, kBuiltLayout.roomAt)) [[unlikely]]
        return false;
    *top = bits;
    ++top;
    std::memcpy(reinterpret_cast<char*>(state) + kBuiltLayout.topAt, &top, sizeof top);
    return true;
}

}  // namespace stack

/// lua_gettop() of a C function's frame.
[[gnu::always_inline]] inline int ArgumentCount(lua_State* state) {
    if (!gStack.on) return lua_gettop(state);
    return static_cast<int>(stack::PointerAt(state, kBuiltLayout.topAt) - stack::PointerAt(state, kBuiltLayout.baseAt));
}

/// Whether the value at `index` is read here as a number, which is then in `number`. False says nothing about the
/// value: the public interface decides.
[[gnu::always_inline]] inline bool ReadNumber(lua_State* state, int index, double& number) {
    if (!gStack.on) return false;
    const uint64_t* slot = stack::Slot(state, index);
    if (!slot || stack::KindOf(*slot) > kBuiltLayout.numberKindMax) return false;
    std::memcpy(&number, slot, sizeof number);
    return true;
}

/// Whether the value at `index` is read here as a full userdata, whose payload and length are then given. False says
/// nothing about the value: the public interface decides.
[[gnu::always_inline]] inline bool ReadUserdata(lua_State* state, int index, const char*& payload, uint32_t& length) {
    if (!gStack.on) return false;
    const uint64_t* slot = stack::Slot(state, index);
    if (!slot || stack::KindOf(*slot) != kBuiltLayout.userdataKind) return false;
    payload = reinterpret_cast<const char*>(*slot & kBuiltLayout.addressMask) + kBuiltLayout.payloadAt;
    std::memcpy(&length, payload - kBuiltLayout.lengthBefore, sizeof length);
    return true;
}

/// lua_touserdata(state, lua_upvalueindex(1)) for a running C closure whose first upvalue is a full userdata.
[[gnu::always_inline]] inline void* FirstUpvalue(lua_State* state) {
    if (gStack.on) [[likely]] {
        const uint64_t function = stack::PointerAt(state, kBuiltLayout.baseAt)[kBuiltLayout.functionAt];
        uint64_t bits;
        std::memcpy(&bits, reinterpret_cast<const char*>(function & kBuiltLayout.addressMask) + kBuiltLayout.upvalueAt,
                    sizeof bits);
        if (stack::KindOf(bits) == kBuiltLayout.userdataKind) [[likely]]
            return reinterpret_cast<char*>(bits & kBuiltLayout.addressMask) + kBuiltLayout.payloadAt;
    }
    return lua_touserdata(state, lua_upvalueindex(1));
}

/// lua_pushnumber().
[[gnu::always_inline]] inline void PushNumber(lua_State* state, double number) {
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    // The VM keeps one NaN of its own, which the public interface makes.
    if (!gStack.on || number != number || !stack::Push(state, bits)) lua_pushnumber(state, number);
}

/// lua_pushboolean().
[[gnu::always_inline]] inline void PushBoolean(lua_State* state, bool value) {
    if (!gStack.on || !stack::Push(state, value ? kBuiltLayout.trueBits : kBuiltLayout.falseBits))
        lua_pushboolean(state, value);
}

}  // namespace adit::lua::detail
