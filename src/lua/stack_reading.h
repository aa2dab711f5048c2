#pragma once

#include <cstdint>
#include <cstring>

#include "lua/vm_layout.h"

namespace adit::lua::detail {

/// A faster reading of a running C function's arguments, straight from the VM's memory, in the layout of vm_layout.h
/// once its probe has proved it.
///
/// Only what a call reads most is read this way: the count of arguments, a number and a host object's userdata, and
/// the userdata that a C closure of the binding keeps as its first upvalue. Any other value, an index outside the
/// frame, and a value that does not decode as it should, are left to the public interface, so what a script sees is
/// the same either way. A number or a boolean that a call gives back is written the same way, where the stack has
/// room for it.
namespace stack {

[[gnu::always_inline]] inline const uint64_t* PointerAt(const lua_State* state, uint32_t offset) {
    const uint64_t* pointer;
    std::memcpy(&pointer, reinterpret_cast<const char*>(state) + offset, sizeof pointer);
    return pointer;
}

/// Whether a slot that the VM's memory gave lies in the stack, below its room.
[[gnu::always_inline]] inline bool InStack(const lua_State* state, const uint64_t* slot) {
    return slot >= PointerAt(state, kBuiltLayout.stackAt) && slot < PointerAt(state, kBuiltLayout.roomAt);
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
