/*
 * Plays whole launches of a Lua game against a content server that can be told to fail, stall,
 * corrupt or answer with a given text. A test publishes a version on the rig, starts a Launch,
 * waits for the question that the game asks, answers it for the player, and moves the clock past
 * the pauses between tries. The outcome is read from printed lines, request counts, persisted
 * files and logged errors. The rig outlives a Launch, so what one launch installs is what the next
 * one in the same test starts from.
 */
#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "assets/update/bundle_download.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/log.h"
#include "device/system_info.h"
#include "engine/time.h"
#include "support/device_journal.h"
#include "support/test_game.h"
#include "support/update_rig.h"

namespace adit::launch {
namespace {

using assets::AssetCacheManifest;
using test::Fault;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// It logs in at once, and prints what it is told.
constexpr const char* kScript = R"lua(
function Game.Decide(step) if step == "AccountLogin" then Answer() end end
function Game.BQSendEvent_C(name) print("reported " .. name) end
local bootQuietly = Game.Boot
function Game.Boot()
  bootQuietly()
  LuaEventManager.Instance:AddEventListener(10001, function(text) tip = text end)
  LuaEventManager.Instance:AddEventListener(10002, function(value)
    if value ~= progress then print(("progress %.2f"):format(value)) end
    progress = value
  end)
end
)lua";

/// A launch of the rig's game, which the test answers for the player.
struct Launch : test::TestGame {
    // Returns before the first frame, so that a test can still change the time scale or subscribe
    // to the log ahead of the launch.
    explicit Launch(const test::UpdateRig& rig) : TestGame(rig.Package(), kBeforeFirstFrame) {}

    /// As "<step>: <error>". With a frame time, time passes while it waits.
    std::string NextQuestion(double frameTime = 0) {
        // An open question ends the wait at once, so a second call before an answer gives the same
        // question again. If the game enters without asking, question is nil and the result is the
        // text "nil": in Lua, the concatenation binds tighter than the "and" and is skipped.
        RunUntilLua("question or entered", frameTime);
        return Run("return question and question.Table:Get('step') .. ': ' .. question.Table:Get('error')");
    }

    // The key names the choice: the tests give "sure" to a download and "retry" to a failed step.
    // A "no" is an answer without a key.
    void Agree(std::string_view key) { Run(fmt::format("Answer('{}')", key)); }
    void Decline() { Run("Answer()"); }

    void AcceptDownloadAndEnter() {
        // A fatal assertion leaves only the function it stands in. If this one fails, the helper
        // returns without answering, and the calling test goes on.
        ASSERT_THAT(NextQuestion(), StartsWith("Hotfixing"));
        Agree("sure");
        RunUntilEntered();
    }

    /// The lengths of the pauses before a try again, in seconds, as they were logged when each began.
    std::vector<double> Pauses() const {
        // The pauses are known only from the log, so this text must match the logged one. If it
        // did not, no pause would be found and the waits for one would not be met.
        constexpr std::string_view kPause = ": the next try is in ";
        std::vector<double> found;
        for (const base::LogLine& line : Lines())
            if (const size_t at = line.message.find(kPause); at != std::string::npos)
                found.push_back(std::stod(line.message.substr(at + kPause.size())));
        return found;
    }

    /// Steps until the next pause begins, and lets it pass. Gives its length.
    double PassPause() {
        // Waits for a pause that this method has not handed out yet, which may have begun before
        // the call.
        RunUntil([&] { return Pauses().size() > m_PausesPassed; });
        // The log gives tenths, so a pause shown as 1.3 may last up to 1.35 seconds; the clock is
        // moved by 1.36.
        const double seconds = Pauses()[m_PausesPassed++];
        // Past the rounding of the log.
        Clock().Advance(seconds + 0.06);
        return seconds;
    }

    /// What followed the prefix in the printed lines that have it.
    std::vector<std::string> Printed(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const base::LogLine& line : Lines())
            if (line.message.starts_with(prefix)) found.push_back(line.message.substr(prefix.size()));
        return found;
    }

private:
    // Counts only the pauses that PassPause let by. A test that moves the clock past a pause by
    // itself does not raise it, and a later PassPause would then return an old pause at once; keep
    // to one way within a test.
    size_t m_PausesPassed = 0;
};

/// The least and the most that the pause after that many others lasts, by the pauses' own rule.
std::pair<double, double> PauseBounds(int before) {
    // Doubles from one second up to a cap of sixty, with up to half as much again on top. No pause
    // before gives 1 to 1.5 seconds, three give 8 to 12, and from six on (2^6 = 64) it stays at 60
    // to 90.
    const double least = std::min(std::ldexp(1.0, before), 60.0);
    return {least, least * 1.5};
}

/// What the analytics plugin is handed for a step of the launch, with the parameters as JSON members.
std::string Step(std::string_view name, const std::string& parameters = "") {
    // Doubled braces are literal ones for fmt, while the parameters come in as an argument and
    // keep their braces as they are. Step("X") gives CustomEvent {"id":"X","name":"X"} {}, and
    // parameters add a "params" object after the name.
    return fmt::format(R"(CustomEvent {{"id":"{0}","name":"{0}"{1}}} {{}})", name,
                       parameters.empty() ? "" : R"(,"params":{)" + parameters + "}");
}

// Gives a reference into the manifest, so that a test can read or compare the record in place. It
// holds only until the list of bundles grows or the manifest goes away. The manifest must have a
// bundle of this name, as the result of the search is not checked.
assets::BundleManifest& Code(AssetCacheManifest& manifest) {
    return *std::find_if(manifest.BundleManifests.begin(), manifest.BundleManifests.end(),
                         [](const auto& bundle) { return bundle.Name == "bundles/lua/code"; });
}

// Each test gets a fresh rig, with nothing installed and no requests counted. Within one test the
// counts add up over its launches.
struct HotUpdate : testing::Test {
    test::UpdateRig rig{kScript};
};

TEST_F(HotUpdate, DownloadsWhatDiffersAndLaunchesAgainOnIt) {
    AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 20});
    // Twenty fillers of 100000 bytes each, and the code bundle, which differs because the edition
    // does. That makes the 21 files counted below.
    const std::string totalSize = std::to_string(2'000'000 + Code(latest).Length);
    {
        // The block ends this launch before the next one starts on the same files.
        Launch game(rig);
        EXPECT_EQ(game.NextQuestion(), "Hotfixing: 需要下载" + totalSize);
        // The script prints a value only when it changes. The bar falls back from 0.30 to 0.20
        // because the download fills the part from 0.2 to 1.
        EXPECT_THAT(game.Printed("progress "), ElementsAre("0.01", "0.10", "0.20", "0.30", "0.20"));
        // These seven seconds come back as the CostTime of HotfixingEnd, which therefore includes
        // the wait for the answer.
        game.Clock().Advance(7);  // while the player makes up their mind
        game.AcceptDownloadAndEnter();

        EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.0.1"));
        EXPECT_THAT(game.Printed("asked "), ElementsAre(StartsWith("Hotfixing"), "AccountLogin: "));
        // The version is asked for twice after the download: once as the check goes round again,
        // and once in the new pass. In the tracked events below, the server selection stands
        // between the two.
        EXPECT_THAT(game.Printed("reported StartStep_"),
                    ElementsAre("RequestLatestVersion", "RequestHotfixManifest", "HotfixingBegin",
                                "HotfixingDownloadBegin", "HotfixingDownloadEnd", "HotfixingEnd",
                                "RequestLatestVersion", "NoUpdate", "RequestLatestVersion", "NoUpdate"));
        EXPECT_THAT(
            test::TrackedEvents(),
            ElementsAre(Step("StartStep_Awake"), Step("ConnectSelectServer"), Step("ConnectSelectServer_Success"),
                        Step("StartStep_RequestLatestVersion"), Step("StartStep_RequestHotfixManifest"),
                        Step("StartStep_HotfixingBegin"),
                        Step("StartStep_HotfixingDownloadBegin", R"("FileCount":"21","TotalSize":")" + totalSize + '"'),
                        Step("StartStep_HotfixingDownloadEnd"), Step("StartStep_HotfixingEnd", R"("CostTime":"7")"),
                        Step("StartStep_RequestLatestVersion"), Step("StartStep_NoUpdate"), Step("ConnectSelectServer"),
                        Step("ConnectSelectServer_Success"), Step("StartStep_RequestLatestVersion"),
                        Step("StartStep_NoUpdate")));
        EXPECT_THAT(game.Printed("progress "), Contains("1.00"));
        EXPECT_EQ(game.Run("local h = Scheduler.HotfixScheduler.Instance return h.InLauncher, h.Hotfixed, "
                           "h.HotfixAssetSucessCount, h.HotfixAssetTotalCount, h.HotfixAssetSucessSize"),
                  "false, false, 21, 21, " + totalSize);
    }
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    EXPECT_EQ(rig.server.Count("/bundles/"), 21);

    // The next version adds one, and one of the kept has been damaged on the device: the package's content plays, and
    // the update fetches the damaged one with the new.
    rig.Publish({.version = "1.0.2", .edition = "1.0.1", .fillers = 21});
    // Written straight into the cache, behind the back of the persisted manifest, which still
    // records the bundle as it was.
    base::WriteFileAtomically(rig.Persisted("bundles/filler/5"), "damaged");
    Launch game(rig);
    // Two fillers of 100000 bytes: number 20, which is new, and the damaged number 5. The edition
    // stays at 1.0.1, so the code is not fetched again.
    EXPECT_EQ(game.NextQuestion(), "Hotfixing: 需要下载200000");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("the installed bundle bundles/filler/5 is damaged"),
                                               HasSubstr("so this launch uses the built-in content")));
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0"));
    game.AcceptDownloadAndEnter();
    // The 21 of the first update and two more. The other persisted bundles are kept, although this
    // launch began on the built-in content.
    EXPECT_EQ(rig.server.Count("/bundles/"), 23);
    EXPECT_EQ(rig.server.Count("/bundles/filler/5"), 2);
}

// HotfixingBegin still gets its HotfixingEnd after a "no", with neither of the two download steps
// between them.
TEST_F(HotUpdate, ADeclinedDownloadEndsTheDownloadPhaseAndFetchesNothing) {
    rig.Publish({.version = "1.0.1", .fillers = 1});
    Launch game(rig);
    EXPECT_THAT(game.NextQuestion(), StartsWith("Hotfixing: "));
    game.Decline();
    game.Step(2);
    // And the check goes on, asking for the version after its pause.
    EXPECT_THAT(game.Printed("reported StartStep_"),
                ElementsAre("RequestLatestVersion", "RequestHotfixManifest", "HotfixingBegin", "HotfixingEnd",
                            "RequestLatestVersion"));
    EXPECT_EQ(game.Run("return Scheduler.HotfixScheduler.Instance.Hotfixed"), "false");
    EXPECT_EQ(rig.server.Count("/bundles/"), 0);
}

TEST_F(HotUpdate, TheVersionsDecideWhatIsAsked) {
    // Installs 1.2.3, which the cases below are compared with. The first "no" leads back to the
    // same question, which is then accepted.
    rig.Publish({"1.2.3"});
    {
        Launch game(rig);
        game.NextQuestion();
        game.Decline();
        game.AcceptDownloadAndEnter();
    }
    // With the steps reported until then.
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        {"1.2.3", "nil", {"RequestLatestVersion", "NoUpdate"}},
        {"0.9.9", "nil", {"RequestLatestVersion", "NoUpdate"}},
        {"1.2.4", "Hotfixing", {"RequestLatestVersion", "RequestHotfixManifest", "HotfixingBegin"}},
        {"1.3.0", "ForceUpdate", {"RequestLatestVersion", "ForceUpdate"}},
        {"2.0.0", "ForceUpdate", {"RequestLatestVersion", "ForceUpdate"}},
    };
    // A case stops at its first question or on entering, so none installs anything and the next
    // again starts from 1.2.3. Only a higher last number is a download; a higher first or second
    // number asks for a forced update, and an older version asks nothing.
    for (const auto& [version, question, reported] : cases) {
        rig.Publish({version});
        Launch game(rig);
        EXPECT_THAT(game.NextQuestion(), StartsWith(question)) << version;
        EXPECT_EQ(game.Printed("reported StartStep_"), reported) << version;
    }
}

TEST_F(HotUpdate, ABadVersionAnswerIsRetriedOnlyOnRequestAndAfterAPauseThatGrows) {
    // Eleven bad answers in all: eight with status 500, then three with the text "abc". The loop
    // retries ten of them and leaves the last one for the "no" after it.
    rig.server.Inject("/version", Fault::ServerError, 8);
    rig.server.Answer("/version", "abc", 3);
    Launch game(rig);
    // However fast the game runs.
    engine::Time::SetScale(100);
    for (int failure = 0; failure < 10; ++failure) {
        EXPECT_EQ(game.NextQuestion(),
                  failure < 8 ? "RequestLatestVersion: HTTP status 500" : "RequestLatestVersion: 无效的版本号");
        game.Agree("retry");
        // The retry itself sends nothing yet. It begins a pause, and failure n is followed by the
        // pause with index n.
        game.RunUntil([&] { return game.Pauses().size() > static_cast<size_t>(failure); });
        const double pause = game.Pauses().back();
        const auto [least, most] = PauseBounds(failure);
        // The 0.05 is half a tenth, the most by which the logged value can differ from the real
        // pause.
        EXPECT_GE(pause, least - 0.05);
        EXPECT_LE(pause, most + 0.05);

        // The log rounds it to a tenth.
        game.Step(1, pause - 0.1);
        EXPECT_EQ(game.CountLogged("开始请求版本号"), failure + 1) << "the pause has not passed";
        // A pause logged as 1.3 lies between 1.25 and 1.35. The step before stopped at 1.2, short
        // of it, and this one reaches 1.4, past it.
        game.Step(1, 0.2);
        EXPECT_EQ(game.CountLogged("开始请求版本号"), failure + 2);
    }

    // Not retried, the text counts as 99.99.99.
    EXPECT_EQ(game.NextQuestion(), "RequestLatestVersion: 无效的版本号");
    game.Decline();
    // 99 is above the installed first number, so the unreadable version leads to the forced
    // update. With nothing published, the manifest after it is not found.
    EXPECT_EQ(game.NextQuestion(), "ForceUpdate: ");
    game.Decline();
    EXPECT_EQ(game.NextQuestion(), "RequestHotfixManifest: HTTP status 404");
    // As after the version request, a "no" enters the installed game at once.
    game.Decline();
    game.RunUntilEntered();
    // One pause for each of the ten retries; the three answers of "no" began none.
    EXPECT_EQ(game.Pauses().size(), 10u);
    EXPECT_EQ(rig.server.Count(".abb"), 1);
    EXPECT_THAT(game.TakeErrors(), Contains("无效的版本号abc (the version is not valid)"));
}

TEST_F(HotUpdate, AManifestThatWouldDoHarmCountsAsNotRead) {
    const AssetCacheManifest good = rig.Publish({.version = "1.0.1", .fillers = 1});
    // Each spoiler breaks one thing: a path that climbs out of the cache folder, a name that
    // differs from that of the code bundle only in case, and a version other than the one asked
    // for. The text beside it is the cause that the question must show.
    const std::pair<std::function<void(AssetCacheManifest&)>, std::string> spoilers[] = {
        {[](auto& manifest) { manifest.BundleManifests.back().Path = "../../escaped"; },
         "is not below the cache folder"},
        {[](auto& manifest) { manifest.BundleManifests.back().Name = "bundles/LUA/code"; }, "bundles/LUA/code"},
        {[](auto& manifest) { manifest.Version.SetVersion("1.0.0"); }, "says that it is version 1.0.0"},
    };
    rig.PublishManifest("1.0.1", "<html>");
    Launch game(rig);
    // The question says why.
    const auto expectRefused = [&](const std::string& cause) {
        EXPECT_THAT(game.NextQuestion(), testing::AllOf(StartsWith("RequestHotfixManifest: "), HasSubstr(cause)));
        EXPECT_THAT(game.TakeErrors(), Contains("AssetCacheManifest 解析失败 (the update's manifest cannot be read)"));
    };
    expectRefused("malformed JSON");
    for (const auto& [spoil, cause] : spoilers) {
        // Starts from the good manifest each time, so that an earlier fault cannot be the cause of
        // a later refusal.
        AssetCacheManifest manifest = good;
        spoil(manifest);
        rig.PublishManifest("1.0.1", manifest.ToJson());
        game.Agree("retry");
        game.PassPause();
        expectRefused(cause);
    }
    rig.PublishManifest("1.0.1", good.ToJson());
    game.Agree("retry");
    game.PassPause();
    game.AcceptDownloadAndEnter();
    // Five requests for the manifest: the HTML text, the three spoiled ones and the good one.
    EXPECT_EQ(rig.server.Count(".abb"), 5);
    EXPECT_EQ(game.Run("return edition"), "1.0.1");
}

TEST_F(HotUpdate, ABadDownloadCountsAsFinishedButNeverReplacesTheInstalledBundle) {
    AssetCacheManifest installed = rig.Publish({"1.0.1"});
    // A temporary Launch, which is gone at the end of the statement and leaves 1.0.1 installed for
    // the next one.
    Launch(rig).AcceptDownloadAndEnter();
    AssetCacheManifest latest = rig.Publish({"1.0.2"});
    // Only the first download of the new code bundle is corrupted, so the second one at the end of
    // the test succeeds.
    rig.server.Inject(Code(latest).Path, Fault::Corrupt, 1);

    Launch game(rig);
    game.NextQuestion();
    game.Decline();
    game.PassPause();
    EXPECT_THAT(game.NextQuestion(), StartsWith("Hotfixing")) << "declining only leads back to the question";
    // The one request is from the installation of 1.0.1. The "no" has fetched nothing.
    EXPECT_EQ(rig.server.Count("/bundles/"), 1);
    game.Agree("sure");
    game.PassPause();
    EXPECT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    // The bar gets to its end although the only bundle was refused, because a failed download
    // counts as finished too.
    EXPECT_THAT(game.Printed("progress "), Contains("1.00"));
    EXPECT_TRUE(rig.HasPersisted(Code(installed)));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(AllOf(HasSubstr(Code(latest).Path), HasSubstr("wrong hash"))));

    game.AcceptDownloadAndEnter();
    EXPECT_EQ(game.Run("return edition"), "1.0.2");
}

TEST_F(HotUpdate, BundlesWaitInTheTemporaryFolderUntilAllHaveComeAndGoInWithTheManifest) {
    AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 2});
    // Without a count the stall lasts until Heal, which keeps the update one bundle short of
    // complete.
    rig.server.Inject("/filler/1", Fault::Stall);
    Launch game(rig);
    game.NextQuestion();
    game.Agree("sure");
    const std::filesystem::path collected = rig.Data() / "tmp/cache/bundles/filler/0";
    // Waits until one filler has been collected and the other is under way, the state in which an
    // early installation would show.
    game.RunUntil([&] { return exists(collected) && rig.server.Count("/filler/1") == 1; });
    // Ten frames without any time passing: enough turns for the launch to install something, and
    // no step towards a timeout.
    game.Step(10, 0);
    EXPECT_EQ(rig.PersistedVersion(), "");
    EXPECT_FALSE(exists(rig.Persisted("bundles/filler/0")));
    EXPECT_FALSE(exists(rig.Persisted(Code(latest).Path)));

    // A stall that ends in time is no failure.
    game.Clock().Advance(29);
    // Only 29 seconds have passed, and a download fails after 30 without data. The stalled request
    // goes on from here, so the count at the end is three, with no second try.
    rig.server.Heal();
    game.RunUntilEntered();
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    // Only what differs from the package goes into the cache: the fillers, which the package does
    // not have, and the changed code. The other bundles stay built in.
    for (const assets::BundleManifest& bundle : latest.BundleManifests)
        EXPECT_EQ(rig.HasPersisted(bundle), bundle.Name.starts_with("bundles/filler/") || &bundle == &Code(latest))
            << bundle.Name;
    EXPECT_FALSE(exists(rig.Data() / "tmp/cache"));
    EXPECT_EQ(rig.server.Count("/bundles/"), 3);
}

TEST_F(HotUpdate, ABundleOfAnotherLengthThanItsRecordIsNeverInstalled) {
    AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .edition = "1.0.0", .fillers = 2});
    // One record is a byte too long and the other a byte too short, while the served files stay as
    // they were. The edition is the built-in one, so the two fillers are the whole download.
    latest.BundleManifests.end()[-2].Length += 1;
    latest.BundleManifests.end()[-1].Length -= 1;
    rig.PublishManifest("1.0.1", latest.ToJson());
    Launch game(rig);
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    game.Agree("sure");
    game.RunUntil([&] { return game.CountLogged("the next try is in") > 0; });
    EXPECT_THAT(game.TakeErrors(),
                testing::UnorderedElementsAre(HasSubstr("filler/0 from"), HasSubstr("filler/1 from")));
    EXPECT_EQ(rig.PersistedVersion(), "");
    // Neither refused file may be left behind in the temporary folder, nor may the cache have got
    // a folder for bundles.
    for (const char* path : {"files/cache/bundles", "tmp/cache/bundles/filler/0", "tmp/cache/bundles/filler/1"})
        EXPECT_FALSE(exists(rig.Data() / path)) << path;
}

TEST_F(HotUpdate, AVersionThatComesOutWhileTheLastWaitsToBeInstalledFollowsItInTheNextPass) {
    rig.Publish({.version = "1.0.1", .fillers = 1});
    Launch game(rig);
    bool published = false;
    const base::Subscription publish = base::LogHub::Instance().Received.Subscribe([&](const base::LogLine& line) {
        // The second download reports HotfixingEnd again, and the flag keeps that from publishing
        // anew. It is declared before the subscription, so it outlives the handler that refers to
        // it.
        if (!published && line.message == "reported StartStep_HotfixingEnd") rig.Publish({"1.0.2"});
        published |= line.message == "reported StartStep_HotfixingEnd";
    });
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    game.Agree("sure");
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    // By the time of the second question 1.0.1 is installed and running, so the question is about
    // 1.0.2 alone.
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.0.1"));
    EXPECT_EQ(game.CountLogged("the update is installed once the launch runs again"), 1);
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");

    game.Agree("sure");
    game.RunUntilEntered();
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.0.1", "1.0.2"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.2");
}

TEST_F(HotUpdate, StalledDownloadsFillTheSlotsShowTheirProgressAndFailWhenNothingComes) {
    rig.Publish({.version = "1.0.1", .edition = "1.0.0", .fillers = 300, .fillerSize = 2000});
    Launch game(rig);
    game.NextQuestion();
    // The expected number of downloads at once: two fewer than the processors, but at least one.
    const int slots = std::max(device::SystemInfo::Instance().ProcessorCount() - 2, 1);
    rig.server.Inject("", Fault::Stall, slots);
    game.Agree("sure");
    // A stalled download has delivered 1000 of its 2000 bytes, so the tip shows one kb for each
    // slot. The total is 300 files of 2000 bytes, or 600 kb.
    game.RunUntilLua(fmt::format("tip == 'Downloading 0/300 | {}.0 kb/600.0 kb'", slots));
    // The download has the bar from 0.2 to 1. With six slots, 6 of 600 kb are there, which gives
    // 0.2 + 0.8 * 0.01 = 0.208.
    EXPECT_NEAR(std::stod(game.Run("return progress")), 0.2 + 0.8 * slots / 600, 1e-6);
    EXPECT_EQ(rig.server.Count("/bundles/"), slots);

    game.Clock().Advance(30);
    game.PassPause();
    // The stalls were used up by the first requests, so the other files came through and are not
    // asked for again. With six slots, 12000 bytes are left.
    EXPECT_EQ(game.NextQuestion(), fmt::format("Hotfixing: 需要下载{}", slots * 2000));
    const std::vector<std::string> errors = game.TakeErrors();
    EXPECT_EQ(errors.size(), static_cast<size_t>(slots));
    EXPECT_THAT(errors, Each(HasSubstr("nothing came for 30 s")));
}

TEST_F(HotUpdate, ABundleThatKeepsFailingIsTriedAgainAfterPausesThatGrow) {
    AssetCacheManifest latest = rig.Publish({"1.0.1"});
    // Lasts until Heal, so each of the eight attempts fails.
    rig.server.Inject(Code(latest).Path, Fault::Corrupt);
    Launch game(rig);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
        game.Agree("sure");
        game.RunUntil([&] { return game.Pauses().size() > static_cast<size_t>(attempt); });
        const auto [least, most] = PauseBounds(attempt);
        EXPECT_GE(game.Pauses().back(), least - 0.05);
        EXPECT_LE(game.Pauses().back(), most + 0.05);
        // Frames alone must not bring the question back; only time may.
        game.Step(10, 0);
        ASSERT_EQ(game.Run("return question"), "nil") << "asked again before the pause";
        game.Clock().Advance(game.Pauses().back() + 0.06);
    }
    // One version request for each attempt. The clock has passed the eighth pause, but no frame
    // has run since, so the ninth request is not out yet.
    EXPECT_EQ(rig.server.Count("/version"), 8);
    EXPECT_EQ(game.TakeErrors().size(), 8u);

    rig.server.Heal();
    game.AcceptDownloadAndEnter();
    EXPECT_EQ(game.Run("return edition"), "1.0.1");

    // After a download that completed, the pauses start again from the first.
    latest = rig.Publish({"1.0.2"});
    rig.server.Inject(Code(latest).Path, Fault::Corrupt);
    // Runs the launch again within the same game, where a count of failures could have survived.
    // The flag is cleared because NextQuestion would otherwise return at once.
    game.Run(R"(entered = false
        Scheduler.SceneScheduler.Instance:LoadScene("LaunchScene", Engine.LoadSceneMode.Single))");
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    game.Agree("sure");
    // Eight pauses are in the log from before, so the ninth is the first of the new series and
    // must lie within 1 to 1.5 seconds.
    game.RunUntil([&] { return game.Pauses().size() > 8; });
    EXPECT_LE(game.Pauses().back(), PauseBounds(0).second + 0.05);
    game.TakeErrors();
}

TEST_F(HotUpdate, OddRecordsStillInstall) {
    AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .edition = "1.0.0"});
    // A space, a character outside ASCII, and the two that begin a fragment and a query in a URL.
    // The path must reach the server as one file name, and be the same name in the cache.
    const std::string path = "bundles/矿 #1?";
    const std::string content = test::FillerBundle(1000, "odd");
    rig.server.Tree().Write(rig.Served(path), content);
    const std::string hash = assets::Utilities::GetAssetBundleHash(rig.Served(path), path, Launch::kBundleSalt);
    latest.BundleManifests.push_back({"bundles/odd", "", path, hash, 1000});
    // A second record for the same file. Both count towards the progress, which must still get to
    // 1.00.
    latest.BundleManifests.push_back({"bundles/same-file", "", path, hash, 1000});
    rig.PublishManifest("1.0.1", latest.ToJson());

    Launch game(rig);
    game.AcceptDownloadAndEnter();
    EXPECT_EQ(base::ReadFile(rig.Persisted(path)), content);
    EXPECT_THAT(game.Printed("progress "), Contains("1.00"));
}

TEST_F(HotUpdate, WithNothingToDownloadTheLaunchRunsAgainOnlyIfTheContentChanged) {
    // Each call is a launch of its own that must enter without a question. It gives the editions
    // that were booted, so two entries mean that the launch ran again.
    const auto bootsOfALaunch = [&] {
        Launch game(rig);
        EXPECT_EQ(game.NextQuestion(), "nil");
        return game.Printed("booted ");
    };
    rig.Publish({.version = "1.0.1", .edition = "1.0.0"});
    // The version is new but the content is the built-in one, so the manifest is saved without a
    // second boot.
    EXPECT_THAT(bootsOfALaunch(), ElementsAre("1.0.0"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");

    // A file of the next version, in the cache before its manifest, is never used with another.
    AssetCacheManifest latest = rig.Publish({"1.0.2"});
    // Puts the new code bundle where the update would have put it, so there is nothing left to
    // fetch although the content changes.
    base::WriteFileAtomically(rig.Persisted(Code(latest).Path), base::ReadFile(rig.Served(Code(latest).Path)));
    EXPECT_THAT(bootsOfALaunch(), ElementsAre("1.0.0", "1.0.2"));
    EXPECT_EQ(rig.server.Count("/bundles/"), 0);

    // The code goes back to the built-in bundle, which the persisted one must not hide.
    rig.Publish({.version = "1.0.3", .edition = "1.0.0"});
    // Starts on the persisted 1.0.2, then runs again on the built-in code once the new manifest is
    // saved.
    EXPECT_THAT(bootsOfALaunch(), ElementsAre("1.0.2", "1.0.0"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.3");
}

TEST_F(HotUpdate, AManifestThatCannotBeSavedIsAQuestion) {
    rig.Publish({.version = "1.0.1", .edition = "1.0.0"});
    const std::filesystem::path folder = rig.Data() / "files/cache";
    // A plain file stands where the cache folder has to be, so the folder cannot be made and the
    // manifest cannot be written.
    base::WriteFileAtomically(folder, "in the way");
    {
        // A "no" goes on with what is installed, and asks nothing more.
        Launch game(rig);
        EXPECT_THAT(game.NextQuestion(), AllOf(StartsWith("RequestHotfixManifest: 保存更新清单失败: "),
                                               HasSubstr(folder.string()), HasSubstr("Not a directory")));
        game.Decline();
        game.RunUntilEntered();
        EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0"));
        // One more frame, for the line that the worker logs about the failure.
        game.Step();
        EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("cannot make the folder")));
    }

    Launch game(rig);
    EXPECT_THAT(game.NextQuestion(), StartsWith("RequestHotfixManifest: 保存更新清单失败"));
    // Found in std::filesystem through the type of its argument, as the calls of exists are.
    remove(folder);
    game.Agree("retry");
    // After a pause, as after a failed download.
    game.PassPause();
    game.RunUntilEntered();
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    // The worker's line may come a frame after the question that its failure raised.
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("cannot make the folder")));
}

TEST_F(HotUpdate, ANoAfterRetriesEndsTheCheckAndOnlyADownloadRunsTheLaunchAgain) {
    AssetCacheManifest latest = rig.Publish({"1.0.1"});
    {
        // Nothing was fetched: the game goes on with what is installed, in the same VM. Each update clears the
        // temporary folder first, so the folder in the way comes after that.
        Launch game(rig);
        for (int answer = 0; answer < 3; ++answer) {
            ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
            // Makes a folder with something in it at the very path where the collected bundle has
            // to go.
            std::filesystem::create_directories(rig.Data() / "tmp/cache" / Code(latest).Path / "in the way");
            game.Agree("sure");
            ASSERT_THAT(game.NextQuestion(), StartsWith("RequestHotfixManifest: "));
            // Leaves the third failure open for the "no" below. The two retries and the first try
            // make the three version requests.
            if (answer == 2) break;
            game.Agree("retry");
            game.PassPause();
        }
        game.Decline();
        game.RunUntilEntered();
        EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0"));
        EXPECT_EQ(game.Printed("asked Hotfixing").size(), 3u);
        EXPECT_EQ(rig.server.Count("/version"), 3);
        game.TakeErrors();
    }
    std::filesystem::remove_all(rig.Data() / "tmp");

    // A download that fetched bundles has the launch run again, and the version is asked for after the pause that
    // its failure began.
    rig.server.Inject(Code(latest).Path, Fault::Corrupt, 1);
    Launch game(rig);
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));
    // Set only now, since the version request that led to the question had to succeed. The two
    // failures meet the next two requests.
    rig.server.Inject("/version", Fault::ServerError, 2);
    game.Agree("sure");
    game.PassPause();
    ASSERT_EQ(game.NextQuestion(), "RequestLatestVersion: HTTP status 500");
    game.Agree("retry");
    game.PassPause();
    ASSERT_EQ(game.NextQuestion(), "RequestLatestVersion: HTTP status 500");
    game.Decline();
    // The three pauses follow the bad download, the retry, and the "no", the last of them in the
    // new pass.
    game.RunUntil([&] { return game.Pauses().size() == 3; });
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.0.0"));
    // Three requests from the launch before, and three from this one: the first that succeeded and
    // the two that failed.
    EXPECT_EQ(rig.server.Count("/version"), 3 + 3) << "the new pass waits before it asks";
    game.PassPause();
    game.AcceptDownloadAndEnter();
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.0.0", "1.0.1"));
    game.TakeErrors();
}

TEST_F(HotUpdate, AFailedScanIsAQuestionBeforeTheDownloadAndSavesNothingAfterIt) {
    rig.Publish({"1.1.0"});
    Launch game(rig);
    ASSERT_THAT(game.NextQuestion(), StartsWith("ForceUpdate"));

    // A scan fails when it has no built-in manifest to compare with.
    assets::ManifestPtr& builtIn = assets::AssetScheduler::Instance().BuildInManifest;
    // The reference is to the scheduler's own pointer, so emptying it reaches the check that is
    // running. The copy is what puts the same manifest back later.
    const assets::ManifestPtr kept = std::exchange(builtIn, nullptr);
    // A "no" to the forced update goes on to the manifest and the scan, which now fails.
    game.Decline();
    EXPECT_EQ(game.NextQuestion(), "RequestHotfixManifest: 扫描更新文件失败");
    builtIn = kept;
    game.Agree("retry");
    ASSERT_THAT(game.NextQuestion(), StartsWith("Hotfixing"));

    // Put back at the failure itself: the check goes on in the same frame.
    builtIn = nullptr;
    const base::Subscription restore = base::LogHub::Instance().Received.Subscribe([&](const base::LogLine& line) {
        if (line.message == "ScanDifference异常 (the scan of the files failed)") builtIn = kept;
    });
    game.Agree("sure");
    game.RunUntil([&] { return game.CountLogged("ScanDifference异常") > 0; });
    // The bundle has been fetched, but without a completed scan neither the manifest is saved nor
    // the assets marked as dirty.
    EXPECT_EQ(rig.PersistedVersion(), "");
    EXPECT_FALSE(assets::AssetScheduler::Instance().AssetsDirty);

    // The next turn of the check, after a pause, finds the bundle there.
    game.PassPause();
    ASSERT_THAT(game.NextQuestion(), StartsWith("ForceUpdate"));
    // No download question follows this time, as the bundle fetched before the failed scan is
    // still there, and the launch runs again on 1.1.0.
    game.Decline();
    game.RunUntilEntered();
    EXPECT_THAT(game.Printed("booted "), ElementsAre("1.0.0", "1.1.0"));
    game.TakeErrors();
}

TEST(DownloadTip, NamesSizesInDecimalUnits) {
    // The unit is chosen before rounding, so 999999 bytes stay in kb and read 1000.0. 1250000 is a
    // tie at 1.25, which must go up to 1.3; the usual rounding of ties to even would give 1.2.
    const std::pair<int64_t, const char*> cases[] = {{999, "999 bytes"},      {1000, "1.0 kb"},
                                                     {999'999, "1000.0 kb"},  {1'250'000, "1.3 mb"},
                                                     {25'000'000, "25.0 mb"}, {1'000'000'000, "1.0 gb"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(assets::SizeText(bytes), text);
}

// The same rig under a suite name of its own.
struct ServerSelection : HotUpdate {};

TEST_F(ServerSelection, AnAnswerOfTheWrongShapeIsAFailureAndTheFourthAsks) {
    // Four unusable answers, two of each shape, so that the fifth request is the first to succeed.
    rig.server.Answer("/gameArea", "a#b#c", 2);
    rig.server.Answer("/gameArea", "<html>", 2);
    Launch game(rig);
    // Each try waits as long as the first pause.
    for (int failures = 1; failures < 4; ++failures) {
        game.RunUntil([&] { return game.CountLogged("连接选择服结束") == failures; });
        // Longer than the 1.5 seconds that a first pause can last. The fourth failure needs no
        // such step, because it asks.
        game.Step(1, 1.6);
    }
    EXPECT_EQ(game.NextQuestion(), "ConnectSelectServerError: 连接选择服失败");
    EXPECT_EQ(rig.server.Count("/gameArea?version=1.21.0"), 4);
    game.Agree("retry");
    game.PassPause();
    game.RunUntilEntered();
    EXPECT_EQ(rig.server.Count("/gameArea?version=1.21.0"), 5);
    EXPECT_EQ(game.Run("return ScriptHost.LuaHelper.GetServerUrl(), host:GetBqServerUrl()"),
              fmt::format("{}, {}", test::ContentServer::kGameHost, rig.server.Url("analytics")));
    EXPECT_THAT(test::TrackedEvents(), Contains(HasSubstr("ConnectSelectServer_Error")).Times(4));
    EXPECT_THAT(game.Printed("reported Connect"), ElementsAre("SelectServer_Success"));
    EXPECT_EQ(game.TakeErrors().size(), 0u);
}

TEST_F(ServerSelection, AsksTheScriptsAfterEveryFourFailuresAndPacesEachSeries) {
    rig.server.Inject("/gameArea", Fault::Stall, 1);
    rig.server.Inject("/gameArea", Fault::ServerError);
    Launch game(rig);
    game.RunUntil([&] { return rig.server.Count("/gameArea") == 1; });
    // The clock moves only once the request is out, so that the second counts as time without an
    // answer.
    game.Clock().Advance(1);

    for (int failures = 1; failures <= 12; ++failures) {
        game.RunUntil([&] { return game.CountLogged("连接选择服结束") == failures; });
        // Twelve failures are three series of four. Within a series the tries go on by themselves,
        // and the last failure of each asks.
        if (failures % 4 != 0) {
            // As long as the first pause, and no longer.
            game.Step(1, 0.95);
            EXPECT_EQ(game.CountLogged("连接选择服 (asking the server selection for a game server)\n"), failures)
                << "the pause has not passed";
            // A first pause lasts 1 to 1.5 seconds: 0.95 is still short of it, and 1.55 in all is
            // past it.
            game.Step(1, 0.6);
            EXPECT_EQ(game.CountLogged("连接选择服 (asking the server selection for a game server)\n"), failures + 1);
            continue;
        }
        EXPECT_EQ(game.Run("return question.Table:Get('error')"), "连接选择服失败");
        if (failures == 12) {
            game.Decline();
            break;
        }
        game.Agree("retry");
        const double pause = game.PassPause();
        // The pause after a question grows with the series: 1 to 1.5 seconds after the fourth
        // failure, 2 to 3 after the eighth. The twelfth is declined.
        const auto [least, most] = PauseBounds(failures / 4 - 1);
        EXPECT_GE(pause, least - 0.05);
        EXPECT_LE(pause, most + 0.05);
    }
    game.RunUntilEntered();
    EXPECT_EQ(rig.server.Count("/gameArea"), 12);
    EXPECT_THAT(test::TrackedEvents(), Contains(HasSubstr("ConnectSelectServer_Error")).Times(12));
    // After the "no" the game is entered all the same, with no server address set.
    EXPECT_EQ(game.Run("return ScriptHost.LuaHelper.GetServerUrl()"), "");
}

TEST(AccountStep, TheAccountsVariantRelaunchesAndAWholeLoginIsNotAskedForAgain) {
    // Token, variant, then the expected boots and logins. A variant costs a second boot, and only
    // an account that has its token gets through that boot without a second login.
    const std::tuple<const char*, const char*, size_t, size_t> cases[] = {
        {"t", "", 1, 1}, {"t", "Other", 2, 1}, {"", "Other", 2, 2}};
    // Built without the script above, which would answer the login by itself.
    const test::UpdateRig rig;
    for (const auto& [token, variant, boots, logins] : cases) {
        Launch game(rig);
        // In the last case the login comes twice. The second time the variant is already the one
        // in use, so the launch does not run again and the loop ends.
        while (game.NextQuestion() == "AccountLogin: ") {
            game.Run(fmt::format(R"(
                local step = Scheduler.AccountScheduler
                local account = step.Instance.InformationTable
                account:Set(step.ACCOUNT_TABLE_KEY_USER_ID, "7")
                account:Set("token", "{}")
                account:Set("config_variant", "{}")
                Answer())",
                                 token, variant));
        }
        EXPECT_EQ(game.Printed("booted ").size(), boots) << token << variant;
        EXPECT_EQ(game.Printed("asked ").size(), logins) << token << variant;
    }
}

}  // namespace
}  // namespace adit::launch
