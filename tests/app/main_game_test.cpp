/*
 * Calls MainGame by hand in a running test game, to check its tick, its error report and its way
 * to a quit request.
 */
#include "app/main_game.h"

#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "game/time/time_control.h"
#include "support/test_game.h"

namespace adit::app {
namespace {

TEST(MainGame, ForwardsEscapeTicksTheServicesAndReportsAFailure) {
    test::TestGame game;
    MainGame& main = MainGame::Instance();
    game::TimeControl& clock = game::TimeControl::Instance();
    main.OnStart(AppMain::Instance()->Owner(), AppMain::Instance());
    EXPECT_GT(clock.Now, 0);

    // How far a tick of the timer service, which comes last, took the game time.
    const auto tickWithEscape = [&](bool down) {
        engine::Input::Instance().Inject(engine::Input::KeyChange{engine::Key::Escape, down});
        game.Step();
        const float before = clock.GetTime();
        main.Tick();
        return clock.GetTime() - before;
    };
    // The handler fails on purpose: the tick with the key down must still move the game time, and
    // exactly one error may be logged for both ticks.
    game.Run("function Game.OnEscClicked() error('no way out') end");
    EXPECT_GT(tickWithEscape(true), 0);
    EXPECT_EQ(tickWithEscape(false), 0);
    EXPECT_THAT(game.TakeErrors(),
                testing::ElementsAre(testing::ContainsRegex(R"(^\[Application Update\] .*no way out)")));

    // The refusal is tried first, because a quit once requested would hide whether false had asked
    // for one too.
    main.CallbackOnQuit = [&] { main.OnExitCallBack(true); };
    main.OnExitCallBack(false);
    EXPECT_FALSE(game.App().IsQuitRequested());
    main.OnQuit();
    EXPECT_TRUE(game.App().IsQuitRequested());
}

}  // namespace
}  // namespace adit::app
