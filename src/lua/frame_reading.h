#pragma once

#include <cstdint>
#include <cstring>

#include "lua/stack_reading.h"

namespace adit::lua::detail {

/// Where a C function that the VM calls as an `__index` finds the value that the script's read was made on, straight
/// from the VM's memory, proved when the first VM is made, as the stack's layout is.
///
/// Such a function is handed the table in which the key was missed, not the value that was read. The interpreter
/// calls it with a frame of its own above the script's, which keeps where the script was: the instruction after the
/// read. That instruction names the register that holds the value. A probe, called from Lua as such an `__index` for
/// reads of every form, from registers near and far, at several depths, in a coroutine and in a function of any number
/// of arguments, learns where that frame keeps the script's place and the distance to the script's frame, and which
/// instructions read a field; it also learns where a userdata keeps its metatable. Each answer is compared with the
/// public interface, and calls that are not such a read (from C, as another metamethod, called as a function) must
/// come out as none. Unless all of it holds, and the stack's layout too, `gFrame.on` stays false.
struct FrameLayout {
    bool on = false;

    /// The running frame's link lies this many slots below its first argument, and the saved place of the script
    /// this many.
    int32_t linkAt = 0;
    int32_t placeAt = 0;

    /// The link's low bits, as the call of a metamethod by the interpreter sets them.
    uint64_t typeMask = 0;
    uint64_t metamethodType = 0;

    /// The instructions that read a field of a register: by a constant string, a small number and a register; and
    /// the one that reads a global.
    uint32_t readByName = 0;
    uint32_t readByByte = 0;
    uint32_t readByValue = 0;
    uint32_t readGlobal = 0;

    /// A full userdata's metatable lies this many bytes before its payload.
    uint32_t metatableBefore = 0;

    bool operator==(const FrameLayout&) const = default;
};

/// The layout that the readings below are compiled for, as the probe finds it in the VM of 64-bit references. A VM
/// whose frames the probe finds laid out otherwise leaves the reads to the public interface.
inline constexpr FrameLayout kBuiltFrame{.on = true,
                                         .linkAt = -1,
                                         .placeAt = -3,
                                         .typeMask = 7,
                                         .metamethodType = 2,
                                         .readByName = 57,
                                         .readByByte = 58,
                                         .readByValue = 56,
                                         .readGlobal = 54,
                                         .metatableBefore = 16};

/// As proved: the built layout, or off.
inline constinit FrameLayout gFrame;

/// Runs the frame's probe on `stack`, a fresh state with the standard libraries open, once the stack's layout has
/// been proved. `lie`, for the tests, falsifies one of the public interface's answers: 0 for none. Returns whether
/// the layout is used.
bool AdoptFrameLayout(lua_State* stack, int lie);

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

[[gnu::always_inline]] inline bool PlausiblePlace(uint64_t bits) {
    return bits >= 0x10000 && bits % 4 == 0 && bits >> 47 == 0;
}

[[gnu::always_inline]] inline Read ReadOf(const lua_State* state) {
    const uint64_t* base = stack::PointerAt(state, kBuiltLayout.baseAt);
    const uint64_t link = base[kBuiltFrame.linkAt];
    if ((link & kBuiltFrame.typeMask) != kBuiltFrame.metamethodType) return {};
    const uint64_t place = base[kBuiltFrame.placeAt];
    if (!PlausiblePlace(place)) return {};
    uint32_t instruction;
    std::memcpy(&instruction, reinterpret_cast<const char*>(place) - 4, sizeof instruction);
    const uint32_t operation = instruction & 0xff;
    if (operation == kBuiltFrame.readGlobal) return {.kind = Read::Global};
    if (operation != kBuiltFrame.readByName && operation != kBuiltFrame.readByValue &&
        operation != kBuiltFrame.readByByte)
        return {};
    const auto* frame =
        reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(base) - (link & ~kBuiltFrame.typeMask));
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
