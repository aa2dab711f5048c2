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
/// one of them matches exactly. Otherwise, and for a VM built in a way that the probe does not know, `gStack.on` stays
/// false and everything is read through the public interface.
///
/// Only what a call reads most is read this way: the count of arguments, a number and a host object's userdata. Any
/// other value, an index outside the frame, and a value that does not decode as it should, are left to the public
/// interface, so what a script sees is the same either way.
struct StackLayout {
    bool on = false;

    /// Where the lua_State keeps its pointers to the first argument and to the slot after the last.
    uint32_t baseAt = 0;
    uint32_t topAt = 0;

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
};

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
    const uint64_t* base = PointerAt(state, gStack.baseAt);
    if (index <= 0 || index > PointerAt(state, gStack.topAt) - base) return nullptr;
    return base + (index - 1);
}

[[gnu::always_inline]] inline uint32_t KindOf(uint64_t bits) {
    return static_cast<uint32_t>(static_cast<int64_t>(bits) >> gStack.kindShift);
}

}  // namespace stack

/// lua_gettop() of a C function's frame.
[[gnu::always_inline]] inline int ArgumentCount(lua_State* state) {
    if (!gStack.on) return lua_gettop(state);
    return static_cast<int>(stack::PointerAt(state, gStack.topAt) - stack::PointerAt(state, gStack.baseAt));
}

/// Whether the value at `index` is read here as a number, which is then in `number`. False says nothing about the
/// value: the public interface decides.
[[gnu::always_inline]] inline bool ReadNumber(lua_State* state, int index, double& number) {
    if (!gStack.on) return false;
    const uint64_t* slot = stack::Slot(state, index);
    if (!slot || stack::KindOf(*slot) > gStack.numberKindMax) return false;
    std::memcpy(&number, slot, sizeof number);
    return true;
}

/// Whether the value at `index` is read here as a full userdata, whose payload and length are then given. False says
/// nothing about the value: the public interface decides.
[[gnu::always_inline]] inline bool ReadUserdata(lua_State* state, int index, const char*& payload, uint32_t& length) {
    if (!gStack.on) return false;
    const uint64_t* slot = stack::Slot(state, index);
    if (!slot || stack::KindOf(*slot) != gStack.userdataKind) return false;
    payload = reinterpret_cast<const char*>(*slot & gStack.addressMask) + gStack.payloadAt;
    std::memcpy(&length, payload - gStack.lengthBefore, sizeof length);
    return true;
}

}  // namespace adit::lua::detail
