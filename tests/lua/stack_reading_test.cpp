#include "lua/stack_reading.h"

#include <cstdlib>
#include <memory>

#include <gmock/gmock.h>

#include "lua/frame_reading.h"

namespace adit::lua {
namespace {

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

State FreshState() {
    State state(luaL_newstate(), lua_close);
    luaL_openlibs(state.get());
    return state;
}

TEST(StackReading, HoldsOnThisBuildAndFallsBackWhenAnyAnswerOfThePublicInterfaceDiffers) {
    const bool publicOnly = std::getenv("ADIT_PUBLIC_STACK") != nullptr;
    detail::LearnStackLayout();
    EXPECT_EQ(detail::gStack.on, !publicOnly);

    // A count, a number's bits, a userdata's length or payload, and a value's type, each off.
    for (const int lie : {1, 2, 3, 4, 5}) {
        EXPECT_FALSE(detail::AdoptStackLayout(FreshState().get(), lie)) << lie;
        EXPECT_FALSE(detail::gStack.on) << lie;
    }

    EXPECT_TRUE(detail::AdoptStackLayout(FreshState().get(), 0));
    EXPECT_TRUE(detail::gStack.on);
    detail::UseStackLayout(!publicOnly);
}

TEST(FrameReading, HoldsOnThisBuildAndFallsBackWhenAnyAnswerOfThePublicInterfaceDiffers) {
    const bool publicOnly = std::getenv("ADIT_PUBLIC_STACK") != nullptr;
    detail::LearnStackLayout();
    EXPECT_EQ(detail::gFrame.on, !publicOnly);

    detail::UseStackLayout(true);
    // A register's bits, the register that the public interface names, and a userdata's metatable, each off.
    for (const int lie : {1, 2, 3}) {
        EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), lie)) << lie;
        EXPECT_FALSE(detail::gFrame.on) << lie;
    }
    EXPECT_TRUE(detail::AdoptFrameLayout(FreshState().get(), 0));

    // Without the stack's layout there is none.
    detail::UseStackLayout(false);
    EXPECT_FALSE(detail::AdoptFrameLayout(FreshState().get(), 0));
    detail::UseStackLayout(!publicOnly);
}

}  // namespace
}  // namespace adit::lua
