#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <sys/mman.h>

#include "lua/frame_reading.h"

namespace adit::lua {
namespace {

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

State FreshState() {
    State state(luaL_newstate(), lua_close);
    luaL_openlibs(state.get());
    return state;
}

// The built layouts are those of the VM on x86-64, where the probes must find them. On another processor they may
// find the VM laid out otherwise, and everything is then read through the public interface.
#if defined(__x86_64__)
constexpr bool kBuiltHere = true;
#else
constexpr bool kBuiltHere = false;
#endif

bool PublicOnly() {
    return std::getenv("ADIT_PUBLIC_STACK") != nullptr;
}

/// Whether the probes find the built layouts on this processor, leaving the layouts as the tests use them.
bool ProvedHere() {
    const bool proved = detail::AdoptStackLayout(FreshState().get()) && detail::AdoptFrameLayout(FreshState().get());
    detail::UseLayouts(!PublicOnly());
    return proved;
}

TEST(StackReading, HoldsOnThisBuildAndFallsBackWhenAnyAnswerOfThePublicInterfaceDiffers) {
    const bool publicOnly = PublicOnly();
    if (!kBuiltHere && !ProvedHere()) GTEST_SKIP() << "this processor's VM is laid out otherwise";
    detail::LearnLayouts();
    EXPECT_EQ(detail::gStack.on, !publicOnly);

    using enum detail::Lie;
    for (const detail::Lie lie : {ArgumentCount, NumberBits, UserdataLength, UserdataPayload, ValueType, UpvaluePayload,
                                  PushedBoolean, StackStart}) {
        EXPECT_FALSE(detail::AdoptStackLayout(FreshState().get(), lie)) << static_cast<int>(lie);
        EXPECT_FALSE(detail::gStack.on) << static_cast<int>(lie);
    }

    EXPECT_TRUE(detail::AdoptStackLayout(FreshState().get()));
    EXPECT_TRUE(detail::gStack.on);
    detail::UseLayouts(!publicOnly);
}

// Past the room that the stack has, a push goes through the public interface, which makes more.
TEST(StackReading, NumbersAndBooleansPushedStraightReadBackAsThePublicInterfacePushesThem) {
    detail::LearnLayouts();
    ASSERT_EQ(detail::gStack.on, !PublicOnly() && (kBuiltHere || ProvedHere()));
    const State state = FreshState();
    lua_State* stack = state.get();
    const std::vector<double> numbers{0.0, -0.0, 1.5, -1e300, 0x1p-1074, HUGE_VAL, NAN, -NAN};
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        detail::PushNumber(stack, numbers[i % numbers.size()]);
        detail::PushBoolean(stack, i % 3 == 0);
    }
    ASSERT_EQ(lua_gettop(stack), 2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        const double number = numbers[i % numbers.size()];
        const int at = 2 * i + 1;
        ASSERT_EQ(lua_type(stack, at), LUA_TNUMBER) << i;
        lua_pushnumber(stack, number);
        EXPECT_TRUE(std::isnan(number) || lua_rawequal(stack, at, -1)) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(lua_tonumber(stack, at)), std::bit_cast<uint64_t>(lua_tonumber(stack, -1)))
            << i;
        lua_pop(stack, 1);
        ASSERT_EQ(lua_type(stack, at + 1), LUA_TBOOLEAN) << i;
        EXPECT_EQ(lua_toboolean(stack, at + 1) != 0, i % 3 == 0) << i;
    }
}

TEST(FrameReading, HoldsOnThisBuildAndFallsBackWhenAnyAnswerOfThePublicInterfaceDiffers) {
    const bool publicOnly = PublicOnly();
    if (!kBuiltHere && !ProvedHere()) GTEST_SKIP() << "this processor's VM is laid out otherwise";
    detail::LearnLayouts();
    EXPECT_EQ(detail::gFrame.on, !publicOnly);

    detail::UseLayouts(true);
    using enum detail::Lie;
    for (const detail::Lie lie :
         {RegisterBits, RegisterNumber, UserdataMetatable, FunctionKind, LuaMark, CodeStart, InstructionCount}) {
        EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), lie)) << static_cast<int>(lie);
        EXPECT_FALSE(detail::gFrame.on) << static_cast<int>(lie);
    }
    EXPECT_TRUE(detail::AdoptFrameLayout(FreshState().get()));

    // Without the stack's layout there is none.
    detail::UseLayouts(false);
    EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get()));
    detail::UseLayouts(!publicOnly);
}

// A metamethod's frame above a script's, laid out by hand: the place that the frame gives is read only where it lies in
// the code of the function in the script's frame, so that a place of another kind is never followed.
TEST(FrameReading, FollowsAPlaceOnlyInTheCodeOfTheFunctionOfTheScriptsFrame) {
    constexpr uint32_t kRead = 2;
    alignas(8) std::array<char, 104 + 4 * 4> prototype{};
    char* code = prototype.data() + 104;
    const uint32_t count = 4;
    std::memcpy(code - detail::kBuiltFrame.countBefore, &count, sizeof count);
    const uint32_t read = (1u << 24) | detail::kBuiltFrame.readByName;
    std::memcpy(code + 4 * kRead, &read, sizeof read);
    // A page that is no longer there.
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    munmap(page, 4096);

    struct Case {
        const char* what;
        uint64_t place;
        uint64_t kind;
        char mark;
        bool read;
    };
    const uint64_t inCode = reinterpret_cast<uintptr_t>(code) + 4 * (kRead + 1);
    const uint64_t function = detail::kBuiltFrame.functionKind;
    for (const Case& c : {
             Case{"after the read", inCode, function, 0, true},
             Case{"at the first instruction", reinterpret_cast<uintptr_t>(code), function, 0, false},
             Case{"after the last instruction", inCode + 8, function, 0, false},
             Case{"in no memory", reinterpret_cast<uintptr_t>(page) + 4, function, 0, false},
             Case{"of a C function", inCode, function, 1, false},
             Case{"of a value that is no function", inCode, detail::kBuiltLayout.userdataKind, 0, false},
         }) {
        alignas(8) std::array<char, 40> callee{};
        callee[detail::kBuiltFrame.luaMarkAt] = c.mark;
        std::memcpy(callee.data() + detail::kBuiltFrame.codeAt, &code, sizeof code);

        // The script's function, link and registers, and the metamethod's continuation, place, function and link.
        std::array<uint64_t, 16> stack{};
        uint64_t* frame = stack.data() + 2;
        uint64_t* base = stack.data() + 10;
        stack[0] = (uint64_t{0} - (uint64_t{1} << 32) + c.kind) << detail::kBuiltLayout.kindShift |
                   reinterpret_cast<uintptr_t>(callee.data());
        base[detail::kBuiltFrame.linkAt] = (base - frame) * 8 | detail::kBuiltFrame.metamethodType;
        base[detail::kBuiltFrame.placeAt] = c.place;

        alignas(8) std::array<char, 64> state{};
        const uint64_t* top = base + 2;
        const uint64_t* room = stack.data() + stack.size();
        const uint64_t* start = stack.data();
        std::memcpy(state.data() + detail::kBuiltLayout.baseAt, &base, sizeof base);
        std::memcpy(state.data() + detail::kBuiltLayout.topAt, &top, sizeof top);
        std::memcpy(state.data() + detail::kBuiltLayout.roomAt, &room, sizeof room);
        std::memcpy(state.data() + detail::kBuiltLayout.stackAt, &start, sizeof start);

        const auto found = detail::frame::ReadOf(reinterpret_cast<const lua_State*>(state.data()));
        EXPECT_EQ(found.kind, c.read ? detail::frame::Read::Register : detail::frame::Read::None) << c.what;
        if (c.read) {
            EXPECT_EQ(found.slot, frame + 1) << c.what;
        }
    }
}

}  // namespace
}  // namespace adit::lua
