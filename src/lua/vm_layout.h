#pragma once

#include <cstdint>

#include <lua.hpp>

// Where the VM keeps what the binding reads straight from its memory: the readings in stack_reading.h and
// frame_reading.h are compiled with the offsets of the built layouts below. Nothing of it comes from the VM's headers.
// Probes, run when the first VM is made, learn each offset against the VM's public interface, and the readings are used
// only where they find exactly these; otherwise everything goes through that interface.
//
// Proved on LuaJIT 2.1.0-beta3 (Debian 12's 2.1.0~beta3+git20220320), the VM of 64-bit references (LJ_GC64), whose
// frames keep their function and their link in two slots (LJ_FR2), on x86-64. The VM's own names stand in brackets.
//
// The state, a C function's frame and its values:
//
//     lua_State (lua_State)          +32 base -----.   +40 top ----------------------.   +48 room (maxstack)
//                                                  v                                 v
//     stack   ... | function | link | argument 1 | argument 2 | ... | argument n |   free   | ...
//                     -2        -1      base[0]
//
//     a value (TValue): its 8 bytes as a signed number >> 47 give its kind (itype); a number is a double, its kind at
//     most 0xfffffff0 (LJ_TISNUM); a full userdata 0xfffffff3 (LJ_TUDATA) beside its 47-bit address (LJ_GCVMASK)
//     false and true: their kind (LJ_TFALSE, LJ_TTRUE) and all bits below it set
//
//     a full userdata (GCudata)      | header ... | length +24 | metatable +32 | ... | payload +48 ...
//     a C closure (GCfuncC)          | header ... | upvalue 1 +48 (upvalue[0]) ...
//
// A C function that the interpreter calls as an `__index` (the metamethod call of lj_meta_tget), above the frame of
// the script whose read missed:
//
//     script's frame                                 the metamethod's frame, a continuation (FRAME_CONT)
//     | function | link | r0 | r1 | ... | rA | ... | continuation | place (PC) | function | link | table | key |
//                        ^ frame                            -4           -3         -2      -1    base[0]
//
//     link: the distance in bytes from `frame` to `base`, plus the frame's kind in its low 3 bits (FRAME_TYPE)
//     place: the script's place, just after the instruction of the read, a 32-bit word (BCIns): its low byte the
//     operation (OP), its high byte the register that holds the value read (B); the operations of a read by a
//     register (TGETV), a constant string (TGETS), a small number (TGETB) and of a global (GGET)
//
// The place is read only if it lies in the code of the Lua function whose frame it is, the function in that frame's
// function slot, as for a C function's frame:
//
//     a function (GCfunc), its kind LJ_TFUNC   | header ... | 0 if it is Lua's +10 (ffid, FF_LUA) | ... | code +32 (pc)
//     a Lua function's prototype (GCproto)     | header ... | instructions +12 (sizebc) | ... | code +104 ...
namespace adit::lua::detail {

struct StackLayout {
    bool on = false;

    /// The state's pointers to the first argument and to the slot after the last, and to the end of the stack's room:
    /// a value is pushed only while the slot after it lies below that end. Then the start of the stack, which no frame
    /// lies below.
    uint32_t baseAt = 0;
    uint32_t topAt = 0;
    uint32_t roomAt = 0;
    uint32_t stackAt = 0;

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

inline constexpr StackLayout kBuiltLayout{.on = true,
                                          .baseAt = 32,
                                          .topAt = 40,
                                          .roomAt = 48,
                                          .stackAt = 56,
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

struct FrameLayout {
    bool on = false;

    /// The metamethod's link lies this many slots below its first argument, and the script's place this many.
    int32_t linkAt = 0;
    int32_t placeAt = 0;

    /// The link's low bits (FRAME_TYPEP), and what they are for a continuation (FRAME_CONT).
    uint64_t typeMask = 0;
    uint64_t metamethodType = 0;

    /// The operations of a read: TGETS, TGETB, TGETV and GGET.
    uint32_t readByName = 0;
    uint32_t readByByte = 0;
    uint32_t readByValue = 0;
    uint32_t readGlobal = 0;

    /// A full userdata's metatable lies this many bytes before its payload.
    uint32_t metatableBefore = 0;

    /// A function's kind; the byte this far into a function's object that is 0 for a Lua function alone; where such a
    /// function keeps the address of its first instruction; and how far before that instruction its count of
    /// instructions lies, 32 bits.
    uint32_t functionKind = 0;
    uint32_t luaMarkAt = 0;
    uint32_t codeAt = 0;
    uint32_t countBefore = 0;

    bool operator==(const FrameLayout&) const = default;
};

inline constexpr FrameLayout kBuiltFrame{.on = true,
                                         .linkAt = -1,
                                         .placeAt = -3,
                                         .typeMask = 7,
                                         .metamethodType = 2,
                                         .readByName = 57,
                                         .readByByte = 58,
                                         .readByValue = 56,
                                         .readGlobal = 54,
                                         .metatableBefore = 16,
                                         .functionKind = 0xffff'fff7,
                                         .luaMarkAt = 10,
                                         .codeAt = 32,
                                         .countBefore = 92};

/// As the probes found them: the built layouts, or off. The probes own them.
extern constinit StackLayout gStack;
extern constinit FrameLayout gFrame;

/// For the tests: one of the public interface's answers that a probe is told falsely, to see it refuse the layout.
enum class Lie {
    None,
    // The stack's probe.
    ArgumentCount,
    NumberBits,
    UserdataLength,
    UserdataPayload,
    ValueType,
    UpvaluePayload,
    PushedBoolean,
    StackStart,
    // The frame's probe.
    RegisterBits,
    RegisterNumber,
    UserdataMetatable,
    FunctionKind,
    LuaMark,
    CodeStart,
    InstructionCount,
};

/// Runs both probes in a state of their own, once for the process, and switches each reading on if it holds.
void LearnLayouts();

/// Runs the stack's probe on `stack`, a fresh state with the standard libraries open, and reads the stack in the
/// proved layout from now on if it holds, or through the public interface alone if not. Returns whether it is used.
bool AdoptStackLayout(lua_State* stack, Lie lie = Lie::None);

/// The same for the frame's probe, which needs the stack's layout.
bool AdoptFrameLayout(lua_State* stack, Lie lie = Lie::None);

/// For the tests: reading through the public interface alone, or in the layouts that LearnLayouts() proved.
void UseLayouts(bool use);

}  // namespace adit::lua::detail
