#include "lua/stack_reading.h"

#include <memory>

#include <gmock/gmock.h>

namespace adit::lua {
namespace {

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

State FreshState() {
    State state(luaL_newstate(), lua_close);
    luaL_openlibs(state.get());
    return state;
}

TEST(StackReading, HoldsOnThisBuildAndFailsWhenAnyAnswerOfThePublicInterfaceDiffers) {
    detail::StackLayout layout;
    EXPECT_TRUE(detail::ProveStackLayout(FreshState().get(), 0, layout));
    EXPECT_TRUE(layout.on);

    // A count, a number's bits, a userdata's length or payload, and a value's type, each off.
    for (const int lie : {1, 2, 3, 4, 5}) {
        detail::StackLayout falsified;
        EXPECT_FALSE(detail::ProveStackLayout(FreshState().get(), lie, falsified)) << lie;
        EXPECT_FALSE(falsified.on) << lie;
    }
}
}  // namespace
}  // namespace adit::lua
