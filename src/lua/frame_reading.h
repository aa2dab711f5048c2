#pragma once

#include <cstdint>
#include <cstring>

#include "lua/stack_reading.h"

namespace adit::lua::detail {

// Where a C function that the VM calls as an `__index` finds the value that the script's read was made on, straight
// from the VM's memory, in the layout of vm_layout.h once its probe has proved it.
//
// Such a function is handed the table in which the key was missed, not the value that was read. The interpreter calls
// it with a frame of its own above the script's, which keeps where the script was: the instruction after the read.
// That instruction names the register that holds the value. Every address that the VM's memory gives is checked before
// it is read: a slot lies in the stack, below the metamethod's frame, and the place in the code of the function whose
// frame holds it.
namespace frame {

/// What the read that called the running `__index` was made on.
struct Read {
    enum Kind { None, Register, Global } kind = None;

    /// For a register: its number in the script's frame, and its slot.
    int number = 0;
    const uint64_t* slot = nullptr;
};

/// Pushes what the read was made on, through the public interface: the register of the script's frame, or for a global
/// its function's environment. False when there is none.
bool PushRead(lua_State* state, const Read& read);

/// Whether `place` follows an instruction of the code of the Lua function in the slot, which lies in the stack.
[[gnu::always_inline]] inline bool InCodeOf(const uint64_t* slot, uint64_t place) {
    const uint64_t bits = *slot;
    if (stack::KindOf(bits) != kBuiltFrame.functionKind) return false;
    const char* function = reinterpret_cast<const char*>(bits & kBuiltLayout.addressMask);
    if (function[kBuiltFrame.luaMarkAt] != 0) return false;
    uint64_t code;
    std::memcpy(&code, function + kBuiltFrame.codeAt, sizeof code);
    uint32_t count;
    std::memcpy(&count, reinterpret_cast<const char*>(code) - kBuiltFrame.countBefore, sizeof count);
    return place > code && place <= code + 4 * uint64_t{count};
}

[[gnu::always_inline]] inline Read ReadOf(const lua_State* state) {
    const uint64_t* base = stack::PointerAt(state, kBuiltLayout.baseAt);
    // A C function at the foot of a coroutine's stack has no such frame below it.
    if (!stack::InStack(state, base + kBuiltFrame.placeAt)) return {};
    const uint64_t link = base[kBuiltFrame.linkAt];
    if ((link & kBuiltFrame.typeMask) != kBuiltFrame.metamethodType) return {};
    const auto* frame =
        reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(base) - (link & ~kBuiltFrame.typeMask));
    const uint64_t place = base[kBuiltFrame.placeAt];
    // The frame below is a Lua function's, in the stack, and the place lies in that function's code.
    if (!stack::InStack(state, frame + kBuiltLayout.functionAt) || frame >= base + kBuiltFrame.placeAt ||
        !InCodeOf(frame + kBuiltLayout.functionAt, place))
        return {};
    uint32_t instruction;
    std::memcpy(&instruction, reinterpret_cast<const char*>(place) - 4, sizeof instruction);
    const uint32_t operation = instruction & 0xff;
    if (operation == kBuiltFrame.readGlobal) return {.kind = Read::Global};
    if (operation != kBuiltFrame.readByName && operation != kBuiltFrame.readByValue &&
        operation != kBuiltFrame.readByByte)
        return {};
    const int number = static_cast<int>(instruction >> 24);
    // The register lies in the script's frame, below the metamethod's.
    if (frame + number >= base + kBuiltFrame.placeAt) return {};
    return {Read::Register, number, frame + number};
}

/// A full userdata's payload if the slot holds one whose metatable is `metatable`, or null.
[[gnu::always_inline]] inline const char* UserdataWith(const uint64_t* slot, const void* metatable, uint32_t& length) {
    const uint64_t bits = *slot;
    if (stack::KindOf(bits) != kBuiltLayout.userdataKind) return nullptr;
    const char* payload = reinterpret_cast<const char*>(bits & kBuiltLayout.addressMask) + kBuiltLayout.payloadAt;
    uint64_t held;
    std::memcpy(&held, payload - kBuiltFrame.metatableBefore, sizeof held);
    if (held != reinterpret_cast<uintptr_t>(metatable)) return nullptr;
    std::memcpy(&length, payload - kBuiltLayout.lengthBefore, sizeof length);
    return payload;
}

}  // namespace frame

}  // namespace adit::lua::detail
