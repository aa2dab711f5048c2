#include "lua/stack_reading.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "lua/frame_reading.h"

namespace adit::lua {
namespace {

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

// The VM for arm64 keeps a whole number apart from a double, which the built layout cannot read: there the probes find
// another layout and fall back.
#ifdef __x86_64__
constexpr bool kHoldsHere = true;
#else
constexpr bool kHoldsHere = false;
#endif

State FreshState() {
    State state(luaL_newstate(), lua_close);
    luaL_openlibs(state.get());
    return state;
}

TEST(StackReading, HoldsOnThisBuildAndFallsBackWhenAnyAnswerOfThePublicInterfaceDiffers) {
    const bool publicOnly = std::getenv("ADIT_PUBLIC_STACK") != nullptr;
    detail::LearnStackLayout();
    EXPECT_EQ(detail::gStack.on, !publicOnly && kHoldsHere);

    // A count, a number's bits, a userdata's length or payload, a value's type, the payload of the running closure's
    // upvalue, and a boolean written straight into the stack, each off.
    for (const int lie : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_FALSE(detail::AdoptStackLayout(FreshState().get(), lie)) << lie;
        EXPECT_FALSE(detail::gStack.on) << lie;
    }

    EXPECT_EQ(detail::AdoptStackLayout(FreshState().get(), 0), kHoldsHere);
    EXPECT_EQ(detail::gStack.on, kHoldsHere);
    detail::UseStackLayout(!publicOnly);
}

// Past the room that the stack has, a push goes through the public interface, which makes more.
TEST(StackReading, NumbersAndBooleansPushedStraightReadBackAsThePublicInterfacePushesThem) {
    detail::LearnStackLayout();
    ASSERT_EQ(detail::gStack.on, std::getenv("ADIT_PUBLIC_STACK") == nullptr && kHoldsHere);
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
    const bool publicOnly = std::getenv("ADIT_PUBLIC_STACK") != nullptr;
    detail::LearnStackLayout();
    EXPECT_EQ(detail::gFrame.on, !publicOnly && kHoldsHere);

    detail::UseStackLayout(true);
    // A register's bits, the register that the public interface names, and a userdata's metatable, each off.
    for (const int lie : {1, 2, 3}) {
        EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), lie)) << lie;
        EXPECT_FALSE(detail::gFrame.on) << lie;
    }
    EXPECT_EQ(detail::AdoptFrameLayout(FreshState().get(), 0), kHoldsHere);

    // Without the stack's layout there is none.
    detail::UseStackLayout(false);
    EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), 0));
    detail::UseStackLayout(!publicOnly);
}

}  // namespace
}  // namespace adit::lua
