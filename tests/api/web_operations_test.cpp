/*
 * Runs Lua scripts in a test game against a local content server and checks what the host's web
 * calls hand to their callbacks, and what its address and store page calls leave behind. The
 * scripts keep the answers in Lua globals, which later Run calls read back as one comma-separated
 * string.
 */
#include <gmock/gmock.h>

#include "support/content_server.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

TEST(WebOperations, ScriptsGetTheirAnswersUnlessTheyCloseTheQueue) {
    test::ContentServer server;
    test::TestGame game;
    // Closing the manager drops the request sent just before it, so closed stays nil, while the
    // three requests sent after the close are still answered.
    game.Run(fmt::format(R"(
        local url = "{}"
        host:SendHttpForGet(url .. "echo", function() closed = true end)
        host:CloseHttpManager()
        host:SendHttpPos_Bq(url .. "echo", "[1]", function(...) json = {{...}} end)
        host:SendHttpMessage(url .. "echo", "Proto.Ping", "\0\255", function(...) bytes = {{...}} end)
        host:SendHttpForGet(url .. "missing", function(...) get = {{...}} end))",
                         server.Url()));
    game.RunUntilLua("json and bytes and get");

    EXPECT_EQ(game.Run("return json[1], json[2], get[1], get[2], closed"), "200, [1], 404, nil, nil");
    EXPECT_EQ(game.Run(R"(return bytes[1], bytes[2], bytes[3] == "\0\255")"), "200, Proto.Ping, true");
    // A failed request reaches its callback with the status 404 and is logged as an error as well.
    EXPECT_THAT(game.TakeErrors(), testing::ElementsAre(testing::HasSubstr("/missing")));
}

TEST(WebOperations, ScriptsSetTheHostAndOpenTheStorePage) {
    test::TestGame game({.settings = {{"storePageUrl", "https://store.invalid/adit"}}});
    EXPECT_EQ(game.Run("host:SetHostUrl('h:1') return ScriptHost.LuaHelper.GetServerUrl(), host:GetLoginId()"),
              "h:1, 1.21.0");
    game.Run("host:ForceUpdateApk()");
    EXPECT_EQ(game.CountLogged("https://store.invalid/adit"), 1);
}

}  // namespace
}  // namespace adit::api
