/*
 * Sends events across the C++ and Lua boundary in both directions and checks what each side
 * receives. Scripts leave their findings in Lua globals, which a later Run reads back as
 * comma-separated text, so each listener must be registered before its send.
 */
#include <gmock/gmock.h>

#include "script/cross_share_wait_notifier.h"
#include "script/lua_event_manager.h"
#include "support/test_game.h"

namespace adit::script {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(EventBus, ASendSeesWhatItsListenersAddAndRemove) {
    test::TestGame game;
    game.Run(R"(
        log, bus = "", LuaEventManager.Instance
        local function note(name) return function(body) log = log .. name .. #body end end
        local skipped, late = note "skipped", note "late"
        local function first(body)
          log = log .. "first" .. #body
          bus:RemoveEventListener(7, first)
          bus:AddEventListener(7, late)
        end
        for _, listener in ipairs { first, skipped, first } do bus:AddEventListener(7, listener) end)");

    // Removing "first" drops both its registrations and moves "skipped" into the slot just served,
    // so this send goes straight on to "late". The length 3 shows that the zero byte survives.
    LuaEventManager::Instance().SendEventServerMessage(7, std::string_view("a\0b", 3));
    LuaEventManager::Instance().SendEventServerMessage(7, "");

    EXPECT_EQ(game.Run("return log"), "first3late3skipped0late0");
}

TEST(EventBus, AFailingListenerEndsTheSendAndAnyPayloadPasses) {
    test::TestGame game;
    EXPECT_THAT(game.ErrorOf(R"(local bus, payload = LuaEventManager.Instance, {}
        bus:AddStrEventListener("e", function(got) same = got == payload error("first fails") end)
        bus:AddStrEventListener("e", function() reached = true end)
        bus:SendStrEvent("e", payload))"),
                HasSubstr("first fails"));
    // The error leaves the send before the second listener runs, so "reached" stays nil.
    EXPECT_EQ(game.Run("return same, reached"), "true, nil");
}

TEST(Notifier, CarriesAQuestionAndItsAnswer) {
    test::TestGame game;
    game.Run("LuaEventManager.Instance:AddEventListener(5, function(question) asked = question end)");
    {
        const Question question(5, "Step", " ");
        EXPECT_TRUE(question.KeepWaiting());
        // The answer must be set before Response ends the wait. The expected text is "Step", the
        // separator and an empty error.
        EXPECT_EQ(game.Run(R"(asked.Table:Set("sure", "true") asked:Response()
            return asked.Table:Get("step"), asked.Table:Get("error"))"),
                  "Step, ");
        EXPECT_FALSE(question.KeepWaiting());
        EXPECT_TRUE(question.Agreed("sure"));
    }
    // A script may keep the notifier longer than its question lives; using it then raises an
    // error.
    EXPECT_THAT(game.ErrorOf("return asked.Table"), HasSubstr("对象已失效"));
    EXPECT_FALSE(Question(5, "Next").Agreed("sure"));
}

TEST(Notifier, OneGivenBackTwiceIsNotHandedToTwoUsers) {
    test::TestGame game;
    // The second Dispose adds nothing to the pool, so only one Distribute returns the same object.
    EXPECT_EQ(game.Run(R"(local Notifier = Utilities.CrossShareWaitNotifier
        local used = Notifier.Distribute() used:Dispose() used:Dispose()
        return Notifier.Distribute() == used, Notifier.Distribute() == used)"),
              "true, false");
}

TEST(Notifier, WithoutAVmItDoesNotWait) {
    test::TestGame game({}, test::TestGame::kBeforeFirstFrame);
    EXPECT_FALSE(Question(5, "Step").KeepWaiting());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("SendEvent 失败 撤销等待")));
}

}  // namespace
}  // namespace adit::script
