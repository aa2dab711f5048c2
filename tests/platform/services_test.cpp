#include <csignal>

#include <gmock/gmock.h>

#include "base/file.h"
#include "device/desktop/desktop_account_sdk.h"
#include "device/desktop/desktop_ad_mediation.h"
#include "device/desktop/desktop_push_messaging.h"
#include "device/desktop/desktop_social_sdk.h"
#include "device/desktop/desktop_store.h"
#include "device/desktop/desktop_system_info.h"
#include "device/lifecycle.h"
#include "device/message_receiver.h"
#include "device/notifications.h"
#include "game/events/event_manager.h"
#include "platform/platform_facade.h"
#include "support/device_journal.h"
#include "support/test_game.h"

namespace adit::platform {
namespace {

using device::Outcome;
using test::Content;
using test::JournalLines;
using test::TrackedEvents;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

/// A game whose SDKManager notes every answer: its name and first argument in `heard`, all arguments in `last`.
class Game : public test::TestGame {
public:
    // `Listening` is static because it prepares the argument of the base class, before any member
    // of this class exists. The recording scripts are therefore in place when the launch begins.
    // Draining the launch answers here lets the first `Heard` of a test start with an empty list.
    explicit Game(Content content = {}) : TestGame(Listening(std::move(content))) { m_HeardAtLaunch = Heard(); }

    /// Runs the Lua, lets the SDKs answer, and gives what the scripts have heard since the last call.
    std::string Heard(std::string_view lua = "") {
        Run(lua);
        Step(3);
        // Empties the list of names but not `last`, so a test can still inspect the arguments of a
        // callback after `Heard` has returned.
        return Run("local text = table.concat(heard, ' ') heard = {} return text");
    }

    const std::string& HeardAtLaunch() const { return m_HeardAtLaunch; }

private:
    static Content Listening(Content content) {
        // The recorder follows the default script, so its globals replace earlier ones of the same
        // name. A callback whose first argument is a table is noted by name alone, any other as
        // `name:argument`. Advertising events are noted without their kind, so a banner's `Loaded`
        // and a rewarded ad's `Loaded` share one entry in `last`.
        content.files[test::ScriptPath("Game")] = test::DefaultGameScript() + R"lua(
heard, last = {}, {}
SDKManager = { GetBannerHeight = function() return 50 end }
for name in ([[InitCallBack LoginCallBack LoginFBCallBack GetRechargeListBackGp PayCallBackIAP]]):gmatch("%S+") do
  SDKManager[name] = function(first, ...)
    if name == "InitCallBack" then initResultWhenHeard = LuaToGameInterface.Instance:GetSdkInitResult() end
    heard[#heard + 1] = type(first) == "table" and name or name .. ":" .. first
    last[name] = { first, ... }
  end
end
for kind, events in pairs { Banner = "Loaded LoadFailed Clicked RevenuePaid Expanded Collapsed",
                            Rewarded = "Loaded LoadFailed Displayed FailedToDisplay Clicked Hidden ReceivedReward RevenuePaid" } do
  for event in events:gmatch("%S+") do
    SDKManager["On" .. kind .. "Ad" .. event .. "Event"] = function(...) heard[#heard + 1] = event last[event] = { ... } end
  end
end
function GetBannerID() return "strip" end
)lua";
        return content;
    }

    std::string m_HeardAtLaunch;
};

// Each row pairs the id that scripts use with the product id that the store knows; a purchase
// later reports them as `configID` and `productId`.
constexpr std::string_view kOpenStore =
    "host:InitStoreIAP { { id = 'gems', gp = 'store.gems' }, { id = 'coins', gp = 'store.coins' } }";
constexpr std::string_view kBuyGems = "host:PayGoogle { id = 'gems', developerPayload = 'p' }";

TEST(Account, TheSdksAnswersReachTheScriptsWithTheirStatus) {
    Game game({.settings = {{"accountInitOutcome", "fail"}, {"accountLoginOutcome", "succeed"}}});
    // The login is still attempted and succeeds after a failed initialisation.
    EXPECT_EQ(game.HeardAtLaunch(), "InitCallBack:1 LoginCallBack:0");
    EXPECT_EQ(game.Run("return host:GetPublisherID(), host:GetPlatformID()"), "1, 1");
    EXPECT_EQ(game.CountLogged(game.Run("return require('cjson').decode(last.LoginCallBack[2]).token")), 0);

    // The first message names `LoginFBCallBack`, yet the scripts hear it as `LoginCallBack` with
    // its status 2. The second has its name in lower case and reaches no callback. The third is
    // not valid JSON, and its error gives the line but does not quote the content.
    for (const char* message : {R"({"status": 2, "functionName": "LoginFBCallBack", "jsonDataStr": "T"})",
                                R"({"functionName": "logincallback"})", R"({"jsonDataStr": "secret)"})
        device::SendMessageTo("SDKListener", "SDKCallBack", message);
    EXPECT_EQ(game.Heard(), "LoginCallBack:2");
    EXPECT_EQ(game.Run("return last.LoginCallBack[2]"), "T");
    const auto named = std::find_if(game.Lines().begin(), game.Lines().end(), [](const base::LogLine& line) {
        return line.message == "SDKCallBack:LoginFBCallBack";
    });
    // This has to end the test, because advancing from the end iterator on the next line would be
    // undefined.
    ASSERT_NE(named, game.Lines().end());
    EXPECT_EQ(std::next(named)->message, "2") << "the status follows the name, and the data is not logged";
    EXPECT_THAT(game.TakeErrors(), ElementsAre("the account SDK's message: malformed JSON in line 1"));
}

TEST(Account, TheInitResultIsTheStatusThatTheScriptsHeardFromTheMomentTheyHeardIt) {
    for (const auto& [outcome, status] : {std::pair{"succeed", "0"}, {"fail", "1"}}) {
        Game game({.settings = {{"accountInitOutcome", outcome}}});
        EXPECT_THAT(game.HeardAtLaunch(), HasSubstr(std::string("InitCallBack:") + status));
        // The first value was stored inside `InitCallBack`. It equals the later one only if the
        // result is set before the scripts are told.
        EXPECT_EQ(game.Run("return initResultWhenHeard, host:GetSdkInitResult()"), fmt::format("{0}, {0}", status));
    }
}

TEST(Account, TheFacadeNeedsAFactoryAndTheInitResultAnAnswer) {
    test::TestEngine engine;
    // A bare engine runs no launch scripts, so no factory has been handed over yet.
    EXPECT_THAT(test::FailureOf([] { PlatformFacade::Instance().Login(); }), HasSubstr("is missing"));
    PlatformFacade::Instance().Init(std::make_unique<PlatformFacadeFactory>());
    PlatformFacade::Instance().Init(std::make_unique<PlatformFacadeFactory>());
    // The second `Init` does not set up the platform again, as its name is logged once.
    EXPECT_EQ(engine.CountLogged("AndroidPlatform_ZP"), 1);
    // No SDK has answered, and -1 cannot be mistaken for the statuses 0 and 1.
    EXPECT_EQ(PlatformFacade::Instance().GetSdkInitResult(), -1);
}

TEST(Account, TheGoogleVariantPassesAFailedLoginOnAsOne) {
    Game game;
    const auto variant = engine::SceneObject::Create()->AddComponent<AndroidPlatform_GP>();
    variant->LoginCallBack(0, R"({"uid": "7", "token": "t"})");
    // Here the second argument arrives as a table with the channel added, whereas the account
    // SDK's answer has to be decoded from JSON text.
    EXPECT_EQ(game.Run("local user = last.LoginCallBack[2] return user.uid, user.token, user.channelid"),
              "7, t, Google");
    variant->LoginCallBack(1, "");
    EXPECT_EQ(game.Heard(), "LoginCallBack:0 LoginCallBack:1");
}

TEST(SocialLogin, AnswersLaterOrAtOnceWhenLoggedInAndNeverLogsTheToken) {
    Game game;
    // The count is taken in the same script right after the call, so 0 shows that a first login
    // does not answer inside it.
    EXPECT_EQ(game.Run("host:LoginFB() return #heard"), "0");
    EXPECT_EQ(game.Heard(), "LoginFBCallBack:0");
    EXPECT_THAT(game.Run("return last.LoginFBCallBack[2]"),
                MatchesRegex(R"(\{"uid":"[0-9a-f]+","token":"[0-9a-f]+","channelid":"FB"\})"));
    EXPECT_EQ(game.CountLogged(device::SocialSdk::Instance().CurrentToken().value().text), 0);
    // Already logged in, the call answers before it returns. Removing the entry also keeps it out
    // of the next `Heard`.
    EXPECT_EQ(game.Run("host:LoginFB() return table.remove(heard)"), "LoginFBCallBack:0");

    device::DesktopSocialSdk::Instance().loginOutcome = Outcome::Cancel;
    // Without the logout the existing login would answer at once with 0. The failing attempt below
    // needs none, since the cancelled one left nobody logged in.
    EXPECT_EQ(game.Heard("host:Logout() host:LoginFB()"), "LoginFBCallBack:1");
    device::DesktopSocialSdk::Instance().loginOutcome = Outcome::Fail;
    EXPECT_EQ(game.Heard("host:LoginFB()"), "LoginFBCallBack:2");
}

TEST(Store, APurchaseIsReportedUntilItIsConfirmedEvenAfterAKill) {
    const test::TempFolder data;
    // Runs in the child process of the death test. The data folder belongs to the parent, so
    // whatever the child has saved there is still present after the kill.
    const auto buyAndDie = [&] {
        Game game({.dataFolder = data.Path()});
        game.Heard(kOpenStore);
        // The earliest moment: the script has only just been told, and its call has not returned.
        game.Run("function SDKManager.PayCallBackIAP(_, paid) print(paid.orderId) end");
        // `print` goes to the log, so this receiver runs while the purchase callback is still on
        // the stack, and the process dies there.
        base::LogHub::Instance().Received.Add([&](const base::LogLine& line) {
            if (!line.message.starts_with("ORDER-")) return;
            data.Write("order", line.message);
            // SIGKILL runs no destructors, so the child has to delete the game's own folder
            // itself.
            std::filesystem::remove_all(game.Folder().Path());
            std::raise(SIGKILL);
        });
        game.Heard(kBuyGems);
    };
    EXPECT_EXIT(buyAndDie(), testing::KilledBySignal(SIGKILL), "");
    {
        Game game({.dataFolder = data.Path()});
        // Confirming before the store is open has no effect: the purchase is reported all the same
        // when it opens.
        game.Run("host:FinishProductItemGoogle('gems')");
        EXPECT_EQ(game.Heard(kOpenStore), "GetRechargeListBackGp PayCallBackIAP:0");
        EXPECT_EQ(game.Run("paid = last.PayCallBackIAP[2] return paid.configID, paid.productId, paid.orderId"),
                  "gems, store.gems, " + base::ReadFile(data / "order"));
        EXPECT_EQ(game.CountLogged(game.Run("return paid.purchaseToken")), 0);
        EXPECT_THAT(game.Run("return paid.receipt"), HasSubstr(game.Run("return paid.purchaseToken")));

        // Ids are compared with their case, so `Gems` confirms nothing. The item is still owed,
        // and buying it again is refused with status 1.
        EXPECT_EQ(game.Heard("host:FinishProductItemGoogle('Gems') host:PayGoogle { id = 'gems' }"),
                  "PayCallBackIAP:1");
        // The second confirmation finds nothing left to confirm and passes quietly.
        game.Run("host:FinishProductItemGoogle('gems') host:FinishProductItemGoogle('gems')");
    }
    Game game({.dataFolder = data.Path()});
    // After the confirmation a new run gets the price list without a purchase.
    EXPECT_EQ(game.Heard(kOpenStore), "GetRechargeListBackGp");
    EXPECT_EQ(game.Run("local list = last.GetRechargeListBackGp[1] local second = list[2] "
                       "return #list, second.id, second.gpPrice, second.gpPriceStr, second.isoCurrencyCode"),
              "2, coins, 0.99, 0.99 USD, USD");
    // A confirmed item can be bought again.
    EXPECT_EQ(game.Heard(kBuyGems), "PayCallBackIAP:0");
}

TEST(Store, AScriptThatFailsOverAPurchaseGetsItAgainAndMayConfirmItAtOnce) {
    Game game;
    game.Heard(kOpenStore);
    game.Run("function SDKManager.PayCallBackIAP() error('oops') end");
    game.Heard(kBuyGems);
    // The callback failed before it could confirm, so the purchase stays open.
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("oops")));

    game.Run(
        "granted = 0 function SDKManager.PayCallBackIAP(_, paid) "
        "granted = granted + 1 host:FinishProductItemGoogle(paid.configID) end");
    // The first opening delivers the purchase again, and the callback confirms it from within. The
    // second must deliver nothing, or `granted` would be 2.
    game.Heard(kOpenStore);
    game.Heard(kOpenStore);
    EXPECT_EQ(game.Run("return granted"), "1");
}

TEST(Store, RefusalsAndFailuresSellNothing) {
    Game game({.settings = {{"storeInitOutcome", "fail"}}});
    device::DesktopStore& store = device::DesktopStore::Instance();
    EXPECT_EQ(game.Heard(kOpenStore) + game.Heard(kBuyGems), "");
    EXPECT_EQ(game.CountLogged("OnInitializeFailed_Unavailable"), 1);

    store.initOutcome = Outcome::Succeed;
    // A product id that is not text fails the whole call, so the store stays closed and the
    // purchase below goes unanswered.
    EXPECT_NE(game.ErrorOf("host:InitStoreIAP { { id = 'gems', gp = 7 } }"), "");
    EXPECT_EQ(game.Heard(kBuyGems), "");

    game.Heard(kOpenStore);
    EXPECT_NE(game.ErrorOf("host:PayGoogle { id = 7 }"), "");
    // These calls log errors instead of raising them, and the scripts hear no callback.
    EXPECT_EQ(game.Heard("host:PayGoogle(nil) host:PayGoogle {} host:Pay(nil) host:Pay { price = 5 }"), "");
    EXPECT_THAT(game.TakeErrors(), ElementsAre("script:1: Pay Params Error", "script:1: paydata not has itemid",
                                               "script:1: Pay Params Error"));

    // Checks that the purchase failed with status 1 and returns the reason, which tells the
    // failures apart.
    const auto reasonAfter = [&](std::string_view lua) {
        EXPECT_EQ(game.Heard(lua), "PayCallBackIAP:1");
        return game.Run("return last.PayCallBackIAP[2].failureReason");
    };
    EXPECT_EQ(reasonAfter("host:PayGoogle { id = 'unknown' }"), "3");
    // Creates a directory, with a file in it, under the name to which the purchases are written
    // first. Saving then fails, and a purchase that cannot be recorded must be reported as failed
    // with reason 5 rather than sold.
    game.Folder().Write("data/device/purchases.json.writing/in the way", "");
    EXPECT_EQ(reasonAfter(kBuyGems), "5");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("purchases.json")));
    store.purchaseOutcome = Outcome::Cancel;
    EXPECT_EQ(reasonAfter(kBuyGems), "1");
}

TEST(RewardedAd, MustBeLoadedPlaysOnceAndRewardsOnlyWhoWatchesIt) {
    Game game;
    device::DesktopAdMediation& ads = device::DesktopAdMediation::Instance();
    // The second initialisation does not replace the user `7`, and showing an ad that was not
    // loaded raises no event.
    EXPECT_EQ(game.Heard("host:InitADSDK('7') host:InitADSDK('8') host:ShowAD('chest')"), "");
    EXPECT_EQ(ads.UserId(), "7");
    // Loading takes at least until the next frame, so the question in the same script gets
    // `false`.
    EXPECT_EQ(game.Run("host:LoadAD('chest') return host:IsLoadAD('chest')"), "false");
    EXPECT_EQ(game.Heard(), "Loaded");
    // The first call uses up the loaded ad, and the second adds no event, not even a failure.
    EXPECT_EQ(game.Heard("host:ShowAD('chest') host:ShowAD('chest')"), "Displayed RevenuePaid ReceivedReward Hidden");
    EXPECT_EQ(game.Run("local unit, reward, ad = unpack(last.ReceivedReward) return unit, reward.amount, ad.format"),
              "chest, 1, rewarded");

    // A cancelled showing still earns revenue but brings no `ReceivedReward`. A failed one has a
    // single event, without `Hidden`.
    for (const auto& [outcome, events] :
         {std::pair(Outcome::Cancel, "Displayed RevenuePaid Hidden"), {Outcome::Fail, "FailedToDisplay"}}) {
        ads.showOutcome = outcome;
        // The ad must be loaded anew in each pass, because the earlier showing has used it up.
        game.Heard("host:LoadAD('chest')");
        EXPECT_EQ(game.Heard("host:ShowAD('chest')"), events);
    }
    ads.loadOutcome = Outcome::Fail;
    EXPECT_EQ(game.Heard("host:LoadAD('chest')"), "LoadFailed");
    // `FailedToDisplay` is left over in `last` from the loop above; there the ad comes third,
    // after the error.
    EXPECT_EQ(game.Run("return last.LoadFailed[2].code, last.FailedToDisplay[3].adUnitId"), "2, chest");
}

TEST(Banner, EachEventArrivesOnceHoweverOftenItIsInitialised) {
    Game game({.settings = {{"screenWidth", "720"}, {"screenHeight", "1280"}}});
    EXPECT_EQ(game.Run("return host:GetBannerInfo()"), "nil");
    EXPECT_THAT(game.ErrorOf("host:InitializeBannerAds('strip', 9)"), HasSubstr("anchor"));
    game.Run("host:InitADSDK('7') host:InitializeBannerAds('strip', 7) host:InitializeBannerAds('strip', 1)");
    EXPECT_EQ(game.Heard("host:LoadBanner('strip')"), "Loaded");
    // On the 720 by 1280 screen the 320 by 50 strip is centred at (720 - 320) / 2 = 200 and ends
    // at the screen's limit, 1280 - 50 = 1230.
    EXPECT_EQ(game.Run("local at = host:GetBannerLayout() return at.x, at.y, at.width, at.height"),
              "200, 1230, 320, 50");
    EXPECT_EQ(game.Heard("host:ShowBanner('strip')"), "RevenuePaid");

    device::DesktopAdMediation::Instance().Click("strip");
    EXPECT_EQ(game.Heard(), "Clicked Expanded Collapsed");
    // 124 steps of 0.25 s make 31 s, long enough for exactly one refresh. Its events are collected
    // by the `Heard` below, along with the hiding, which adds none.
    game.Step(124, 0.25);
    EXPECT_EQ(game.Heard("host:HideBanner('strip')"), "Loaded RevenuePaid");
    game.Step(124, 0.25);
    // Another 31 s have passed with the banner hidden. A refresh in that time would show up before
    // `LoadFailed`.
    EXPECT_EQ(game.Heard("host:LoadBanner('other')"), "LoadFailed");
    // The refresh brought the second creative, and the failed load of `other` did not replace it.
    EXPECT_EQ(game.Run("return host:GetBannerInfo().creativeId"), "2");
}

TEST(Banner, TheSafeAreaMakesRoomBeforeItShowsAndTakesItBackAfterItHides) {
    Game game;
    game.Run("host:InitADSDK('7') host:InitializeBannerAds('strip', 7)");
    EXPECT_EQ(game.Heard("host:LoadBanner('strip')"), "Loaded");

    // A tap reaches only a banner that shows.
    game::EventManager::Instance().StartListening("BannerChange",
                                                  [] { device::DesktopAdMediation::Instance().Click("strip"); });
    // The listener taps at the moment of `BannerChange`. Hearing no `Clicked` here or below means
    // that the banner was not showing at either change: the event comes before it appears and
    // after it has gone.
    EXPECT_EQ(game.Heard("host:ShowBanner('strip')"), "RevenuePaid");
    EXPECT_EQ(game.Heard("host:HideBanner('strip')"), "");
}

TEST(Analytics, TheLaunchReportsItselfAndFetchesTheDevicesIdentities) {
    Game game({.build = engine::BuildKind::Release});
    std::vector<std::string> steps;
    // The comparison covers the whole list, so a missing, extra or reordered launch step fails.
    // Each step uses one text as both id and name.
    for (const char* step : {"StartStep_Awake", "ConnectSelectServer", "ConnectSelectServer_Success",
                             "StartStep_RequestLatestVersion", "StartStep_NoUpdate"})
        steps.push_back(fmt::format(R"(CustomEvent {{"id":"{0}","name":"{0}"}} {{}})", step));
    EXPECT_EQ(TrackedEvents(), steps);
    EXPECT_THAT(JournalLines("social.jsonl"), Contains(R"({"event": "StartStep_NoUpdate"})"));
    // The identities arrive some time after launch, so the test waits for both instead of counting
    // frames.
    game.RunUntilLua("host:GetBISetID() ~= '' and host:GetAttributionJson() ~= ''");

    game.App().SetPaused(true);
    game.App().SetPaused(false);
    // One activation comes from the launch and one from the return after the pause.
    EXPECT_THAT(JournalLines("social.jsonl"), Contains(R"({"activated": true})").Times(2));
}

TEST(Analytics, EveryArgumentOfAScriptLandsInItsField) {
    Game game;
    // Arguments of a call differ from one another wherever possible, so two swapped fields show up
    // in the output. A nil id falls back to the name, and parameter values become text, `true` as
    // `True`. The login time 2^40 = 1099511627776 would not fit into 32 bits.
    const std::pair<const char*, const char*> cases[] = {
        {"BIEvent('n', nil, nil)", R"(CustomEvent {"id":"n","name":"n"} {})"},
        {"BIEvent('n', 'i', { 3, true, 0.5 })",
         R"(CustomEvent {"id":"i","name":"n","params":{"1":"3","2":"True","3":"0.5"}} {})"},
        {"TrackAd('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 1, 2, 3, {})",
         R"(TrackAd {"entryid":"c","positionid":"f","adplatform":"e","adtype":"b","levelid":"g","userlevel":"h",)"
         R"("type":"a","toplevelid":"i","adid":"d","coinnum":1,"starnum":3,"diamondnum":2} {})"},
        {"TrackLevel('a', 'b', 'c', 'd', 1, 'e', 'f', 'g', 'h', 2, 'i', 3, 4, 5, {})",
         R"(TrackLevel {"coinnum":3,"diamondnum":4,"starnum":5,"usepropcount":2,"playtimes":1,"source":"g","type":"a",)"
         R"("result":"f","leveltype":"e","userlevel":"c","levelid":"b","activityid":"d","toplevelid":"i","abtest":"h"} {})"},
        {"TrackProduct('a', 'b', 'c', 'd', 1, 2, 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', {})",
         R"(TrackProduct {"inlevel":"l","userlevel":"g","source":"i","propname":"d","uniqueid":"h","toplevelid":"k",)"
         R"("propid":"c","type":"a","levelid":"f","proptype":"b","abtest":"j","scene":"e","propnum":1,"propnewnum":2} {})"},
        {"LogEventLogin('a', 'b', 'c', 2^40, 2, 'd', 'e', 3, 4, 5, {})",
         R"(TrackLogin {"intime":1099511627776,"outtime":2,"name":"c","channel":"b","type":"a","starnum":5,"coinnum":3,)"
         R"("diamondnum":4,"userlevel":"e","toplevelid":"d"} {})"},
        {"logEventCompletedTutorial('a', 'b', 'c', 'd', 'e', 'f', 1, 'g', {})",
         R"(TrackTutorial {"type":"a","state":"b","channel":"c","userfrom":"g","times":1,"userlevel":"e","levelid":"d",)"
         R"("abtest":"f"} {})"},
        {"TrackEventLoading(false, {})", R"(TrackLoading {"issuccess":false} {})"},
        {"LogEventRegist(nil, 'bob', { k = 'v' })", R"(TrackRegist {"name":"bob","params":{"k":"v"}} {})"},
        {"LogEventPurchase('a', 'b', 'c', 1, 499, 'EUR', false, true, false, {})",
         R"(TrackRevenue {"channel":"a","itemname":"c","itemid":"b","price":499,"currency":"EUR","usdprice":1,)"
         R"("istrial":true,"istest":false,"isscalp":false} {"appsflyer":true})"},
    };
    for (const auto& [call, event] : cases) {
        game.Run(std::string("host:") + call);
        // The event is in the journal as soon as the call returns; no frame has to pass.
        EXPECT_EQ(TrackedEvents().back(), event);
    }

    // This purchase must not reach the social journal, whose last line is still the earlier one:
    // 499 there becomes 4.99, since the price counts hundredths.
    game.Run("host:LogEventPurchase('a', 'a test', 'c', 1, 100, 'EUR', true, false, false, {})");
    EXPECT_EQ(JournalLines("social.jsonl").back(),
              R"({"purchase": 4.99, "currency": "EUR", "parameters": {"packagename": "b"}})");
    EXPECT_THAT(game.ErrorOf("host:TrackEventLoading(true, nil)"), HasSubstr("nil"));
}

TEST(Analytics, OnlyErrorLinesAreReportedAndAKitThatCannotStartEndsTheChain) {
    {
        Game game;
        const size_t before = TrackedEvents().size();
        base::Log::Warning("a warning");
        base::Log::Write(base::LogLevel::Error, "an error", "here");
        base::Log::Exception(base::Error("an exception"));
        game.TakeErrors();
        // Of the three lines logged, the error becomes an event, while the warning and the
        // exception do not.
        EXPECT_EQ(TrackedEvents().size(), before + 1);
        EXPECT_THAT(TrackedEvents().back(),
                    HasSubstr(R"("name":"log_error","params":{"logString":"an error","stackTrace":"here"})"));
    }
    Game game({.files = {{"resources/QMDSettings.asset.json", R"({"type": "QMDSetting"})"}}});
    const size_t before = TrackedEvents().size();
    game.Run("host:BIEvent('n', nil, nil)");
    // Two events are added: the script's own, and the report of the error line that it causes.
    // Reporting that line fails as well, but must not lead to another report, or the chain would
    // never end.
    EXPECT_EQ(TrackedEvents().size(), before + 2);
    EXPECT_THAT(game.TakeErrors(), testing::Each(HasSubstr("BISdk not init")));
}

TEST(Secrets, ReachNeitherTheLogNorAnyFileEvenWhenTheScriptsFailOverThem) {
    // In the editor the kit also logs every event that it tracks.
    Game game({.settings = {{"accountLoginOutcome", "succeed"}}, .build = engine::BuildKind::Editor});
    game.RunUntil([&] { return game.CountLogged("registration token") == 1; });
    game.Heard(kOpenStore);
    // Each callback hands its confidential second argument to a call that is bound to fail, so the
    // error message gets every chance to quote it.
    game.Run(R"lua(
for _, name in ipairs { "LoginCallBack", "LoginFBCallBack", "PayCallBackIAP" } do
  SDKManager[name] = function(...)
    last[name] = { ... }
    host:InitStoreIAP((select(2, ...)), "an argument too many")
  end
end
host:LoginFB()
host:PayGoogle { id = "gems" })lua");
    device::DesktopAccountSdk::Instance().AnswerLogin(Outcome::Succeed);
    game.Step(3);

    // The failure of a web callback is logged as an error line, and so becomes an event.
    game.Run("host:SendHttpForGet(host:GetSelectServerUrl(), function() host:LoginFB() end)");
    // The social login already exists, so `LoginFB` answers inside the web callback and the script
    // failure surfaces there.
    game.RunUntil([&] { return game.CountLogged("[AppMain Update]") > 0; });
    // Four failures are expected: social login, purchase, account login and web callback. Without
    // them the search below would prove nothing, so the test stops here if any is missing.
    ASSERT_EQ(game.TakeErrors().size(), 4);
    ASSERT_THAT(TrackedEvents().back(), HasSubstr("InitStoreIAP"));

    std::string written;
    // Traces are searched too, since a failed call may list its arguments there instead of in the
    // message.
    for (const base::LogLine& line : game.Lines()) written += line.message + line.trace;
    for (const auto& file : std::filesystem::directory_iterator(game.Folder() / "data/device"))
        written += base::ReadFile(file);
    for (const std::string& secret :
         {game.Run("return require('cjson').decode(last.LoginCallBack[2]).token"),
          game.Run("return require('cjson').decode(last.LoginFBCallBack[2]).token"),
          game.Run("return last.PayCallBackIAP[2].purchaseToken"), device::MachineId("push token")}) {
        // A value of another length, such as the text `nil`, would not be the token, and its
        // absence would mean nothing.
        EXPECT_EQ(secret.size(), 32);
        EXPECT_THAT(written, testing::Not(HasSubstr(secret)));
    }
}

TEST(PushMessaging, AppEventsWaitForASuccessfulCheck) {
    const char* const report = "host:FireBaseEvent('a', 'k', 'v') host:FireBaseEvent('b', 'k', '')";
    {
        Game game({.settings = {{"pushOutcome", "fail"}}});
        game.RunUntil([&] { return game.CountLogged("its dependencies are Missing") == 1; });
        game.TakeErrors();
        game.Run(report);
        // Events sent after a failed check are dropped, not kept for later.
        EXPECT_THAT(JournalLines("app-events.jsonl"), ElementsAre());
    }
    Game game;
    // The token appears once messaging is ready. Reporting earlier could lose the events, as in
    // the failing case above.
    game.RunUntil([&] { return game.CountLogged("registration token") == 1; });
    game.Run(report);
    // An empty value drops its parameter, but the event is still sent.
    EXPECT_THAT(JournalLines("app-events.jsonl"),
                ElementsAre(R"({"event": "a", "parameters": {"k": "v"}})", R"({"event": "b", "parameters": {}})"));

    device::DesktopPushMessaging::Instance().Deliver({"the guild", "hello"});
    game.Step();
    EXPECT_EQ(game.CountLogged("Received a new message from: the guild"), 1);
}

TEST(Notification, IsCancelledOnlyOnceItHasBeenDelivered) {
    using enum device::NotificationStatus;
    Game game;
    game.RunUntil([&] { return game.CountLogged("registration token") == 1; });
    game.Run("host:SendNotificationsMessage('Mine', 'The cart is full', 2)");
    // The delay of 2 is in minutes: after 119 s the message is still scheduled, and one more
    // second delivers it.
    game.Clock().Advance(119);
    // Cancelling before delivery leaves the message scheduled. After delivery the same call
    // removes it, and its status becomes `Unknown`.
    game.Run("host:CancelNotificationsMessage()");
    EXPECT_EQ(device::Notifications::Instance().StatusOf(10000), Scheduled);

    game.Clock().Advance(1);
    EXPECT_EQ(device::Notifications::Instance().StatusOf(10000), Delivered);
    game.Run("host:CancelNotificationsMessage()");
    EXPECT_EQ(device::Notifications::Instance().StatusOf(10000), Unknown);
}

TEST(DeviceOperations, AnswerFromTheDeviceAndEncodeWhatGoesIntoAMail) {
    Game game({.settings = {{"systemLocale", "de_DE.UTF-8"},
                            {"networkReachability", "Carrier"},
                            {"productName", "Deep Mine"},
                            {"appVersion", "2.0"}}});
    EXPECT_EQ(game.Run("return host:GetDefaultLanguage(), host:GetNetStatus(), host:GetVersion(), #host:GetUniqueId()"),
              "trans_de, 4G/5G, 2.0, 32");
    EXPECT_THAT(game.Run("return host:GetClientIP()"), MatchesRegex(R"([0-9]+(\.[0-9]+){3})"));

    // A `?` or `&` left as it is would end the address or the subject and start a further mail
    // field. Each is therefore percent-encoded, and `é` by its UTF-8 bytes, `%C3%A9`. The product
    // name `Deep Mine` loses its space in the subject.
    game.Run("host:OpenEmail('a@b.c?cc=x', 'hi &bcc=y', 'é') host:OpenEmailAndUser('a@b.c', '7&') host:OpenUrl('u:v')");
    for (const char* url :
         {"mailto:a@b.c%3Fcc%3Dx?subject=hi%20%26bcc%3Dy&body=%C3%A9", "mailto:a@b.c?subject=DeepMine:7%26", "u:v"})
        EXPECT_EQ(game.CountLogged(std::string("opening ") + url), 1) << url;
}

TEST(DeviceOperations, RestartQuitsAndAsksForANewStartExceptInTheEditor) {
    for (const auto build : {engine::BuildKind::Development, engine::BuildKind::Editor}) {
        Game game({.build = build});
        game.Run("host:RestartAndroid()");
        // In the editor both requests stay unset, so the call does nothing there.
        EXPECT_EQ(game.App().IsQuitRequested(), build != engine::BuildKind::Editor);
        EXPECT_EQ(device::IsRestartRequested(), build != engine::BuildKind::Editor);
    }

    // Without clearing its task, the activity only comes to the front.
    test::TestEngine engine;
    const auto activity = device::AndroidObject::CurrentActivity();
    const auto intent =
        activity.Call<device::AndroidObject>("getPackageManager")
            .Call<device::AndroidObject>("getLaunchIntentForPackage", activity.Call<std::string>("getPackageName"));
    intent.Call("setFlags", 0x1000'0000);
    activity.Call("startActivity", intent);
    EXPECT_FALSE(device::IsRestartRequested());
    // Starting an empty intent raises an error instead of being ignored.
    EXPECT_NE(test::FailureOf([&] { activity.Call("startActivity", device::AndroidObject()); }), "");
}

TEST(ScriptOperations, TheFixedAndTheEmptyOnesTakeTheirArgumentsAndAnswerAsStated) {
    Game game;
    // The two prices are empty strings, so the joined text ends in bare commas.
    EXPECT_EQ(game.Run("return host:GetPlatformType(), host:GetPurchasePlatform(), host:GetPlatforID(), "
                       "host:GetPublisherID(), host:GetProductPrice('gems'), host:GetProductPriceCurrencyCode('gems')"),
              "1, 2, 1, 1, , ");

    const size_t tracked = TrackedEvents().size();
    // None of these calls may raise a callback or track an event. Several take nil or leave out an
    // argument, which has to be accepted.
    EXPECT_EQ(game.Heard(R"lua(
host:Pay('Gems', 'gems', 'o1')
host:BindPlatformAccount(2) host:ChangeAccount(3) host:SetIosKeyChainGuestID('g') host:PlayAd('p', 1)
host:InitPayProducts(true, 'a', 'b', false) host:CheckNoComplateOrder() host:FinishProductItem('a')
host:GetRechargeList {}
host:AFBIEvent('n', { k = 'v' }) host:AFBIEvent('n', nil) host:SendTAEvent('n') host:SendTAEvent('n', {})
host:TALogin('u') host:TALogout() host:UpdateGameBIInfo('u', 'o', 'd', 'v', 'c', 'n', 'de')
host:SendBIMsgC('n', 1, 2) host:SendEventToPlatform(1, {}) host:SendEventToFacebook(2, {})
host:showElva('p', 1, 2, 'f', 'de') host:showFaq('p', 1, 2, 'f', 'de', 'h', 'a;b')
host:ReportGameData {} host:SwitchAccount() host:Login() host:LoginGuest() host:Exit())lua"),
              "");
    EXPECT_EQ(TrackedEvents().size(), tracked);
    for (const char* line : {"SDK ================pay MetaId = gems", "SDK ==========GetProductPrice Id = gems",
                             "SDK ==========GetProductPriceCurrencyCode Id = gems", "SwitchAccount", "LoginGuest"})
        EXPECT_EQ(game.CountLogged(line), 1) << line;
    // Accepting anything is not the rule: the last argument of `showFaq` must not be nil.
    EXPECT_NE(game.ErrorOf("host:showFaq('p', 1, 2, 'f', 'de', 'h', nil)"), "");
}

TEST(DesktopSdks, AMalformedOutcomeStopsTheStartAndADamagedFileIsSetAside) {
    base::Settings settings;
    settings.Set("purchaseOutcome", "maybe");
    EXPECT_THAT(test::FailureOf([&] { device::ValidateSettings(settings); }), HasSubstr("purchaseOutcome"));

    Game game;
    // The truncated file is written after launch and before the store opens, which is when it is
    // read. The store then carries on as if nothing had been bought, and the damaged file is kept
    // under another name.
    game.Folder().Write("data/device/purchases.json", "{\"gems\": ");
    EXPECT_EQ(game.Heard(kOpenStore), "GetRechargeListBackGp");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("purchases.json.damaged")));
    EXPECT_EQ(game.Heard(kBuyGems), "PayCallBackIAP:0");
}

}  // namespace
}  // namespace adit::platform
