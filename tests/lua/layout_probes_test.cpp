#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "lua/stack_reading.h"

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
    for (const detail::Lie lie : {RegisterBits, RegisterNumber, UserdataMetatable}) {
        EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), lie)) << static_cast<int>(lie);
        EXPECT_FALSE(detail::gFrame.on) << static_cast<int>(lie);
    }
    EXPECT_TRUE(detail::AdoptFrameLayout(FreshState().get()));

    // Without the stack's layout there is none.
    detail::UseLayouts(false);
    EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get()));
    detail::UseLayouts(!publicOnly);
}

}  // namespace
}  // namespace adit::lua
