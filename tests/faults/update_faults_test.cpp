/*
 * Runs the program's update against a content server that fails in a chosen way, a data folder
 * that cannot be written, or a kill or quit at some moment. The fixture publishes 1.0.1, and most
 * tests follow one path: inject a fault, launch, check that no version was saved and no bad bundle
 * installed, heal the server, and check that the next launch completes the update from whatever
 * the failed one left. The helpers compare with the member latest, so a test that publishes again
 * on the same rig must replace it.
 */
#include <csignal>

#include <gmock/gmock.h>

#include "assets/utilities.h"
#include "base/file.h"
#include "base/text.h"
#include "support/process.h"
#include "support/update_rig.h"

// These run the real program. ADIT_LONG=1 makes them thorough.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using assets::AssetCacheManifest;
using assets::BundleManifest;
using testing::HasSubstr;
using testing::Not;

// It quits once the game is entered, saying which content it has entered, and keeps saving a counter so that a kill may
// hit that too.
constexpr const char* kScript = R"lua(
local host, boot, enter = LuaToGameInterface.Instance, Game.Boot, Game.OnEntered
function Game.OnEntered()
  enter()
  print("content " .. Scheduler.AssetScheduler.Instance.CurrentVersion.Value)
  Engine.Application.Quit()
end
function Game.Boot()
  boot()
  print("found " .. host:GetPlayerPrefsInt("count", 0))
  LuaEventManager.Instance:AddEventListener(10002, function()
    host:SetPlayerPrefsInt("count", host:GetPlayerPrefsInt("count", 0) + 1)
    if pcall(host.SerializePlayerPrefs, host) then print("saved " .. host:GetPlayerPrefsInt("count", 0)) end
  end)
end
)lua";

// The number after the first space from the label on: 7 for "saved 7". A label that was not found
// counts as 0, so a run killed before its first save asks nothing of the next one. A kill may also
// cut the number itself short, which only makes it smaller and keeps it a valid lower bound.
int NumberAt(const std::string& output, size_t label) {
    return label == std::string::npos ? 0 : std::atoi(output.c_str() + output.find(' ', label));
}

struct UpdateFaults : testing::Test {
    std::string Launch(const std::vector<std::string>& before = {}, const std::vector<std::string>& after = {}) {
        return rig.Launch(before, after);
    }

    // The bundles that an update is expected to put into the data folder. The checks use it both
    // ways: the others must not turn up there.
    static bool IsUpdated(const BundleManifest& bundle) {
        return bundle.Name == "bundles/lua/code" || bundle.Name.starts_with("bundles/filler/");
    }

    // Launches once, without a fault unless one is still injected, and returns the log so that the
    // caller can look for more in it.
    std::string ExpectUpdateCompletes() {
        const std::string log = Launch();
        EXPECT_THAT(log, HasSubstr("entered " + latest.Version.Value));
        EXPECT_EQ(rig.PersistedVersion(), latest.Version.Value);
        for (const BundleManifest& bundle : latest.BundleManifests)
            EXPECT_EQ(rig.HasPersisted(bundle), IsUpdated(bundle)) << bundle.Path;
        return log;
    }

    // For a data folder in which no update has finished yet. Bundles that arrived whole before the
    // failure may stay: a file at a bundle's place must be one that HasPersisted accepts, and no
    // file is fine too.
    void ExpectNothingUnchecked() {
        EXPECT_EQ(rig.PersistedVersion(), "");
        for (const BundleManifest& bundle : latest.BundleManifests)
            EXPECT_EQ(rig.HasPersisted(bundle), is_regular_file(rig.Persisted(bundle.Path))) << bundle.Path;
    }

    /// The code that the launch ran is that of the content that it loaded, and every bundle of the saved manifest is
    /// there.
    void ExpectWhole(const std::string& log, const std::vector<const AssetCacheManifest*>& versions) {
        EXPECT_EQ(WordAfter(log, "entered "), WordAfter(log, "content "));
        const std::string version = rig.PersistedVersion();
        const auto manifest = std::find_if(versions.begin(), versions.end(), [&](const AssetCacheManifest* known) {
            return known->Version.Value == version;
        });
        // Stops here if the saved version is none of the known ones, since the iterator must not
        // be followed then. An empty version fails as well, so an update must have finished
        // before.
        ASSERT_NE(manifest, versions.end()) << version;
        for (const BundleManifest& bundle : (*manifest)->BundleManifests)
            EXPECT_EQ(rig.HasPersisted(bundle), IsUpdated(bundle)) << bundle.Path;
    }

    UpdateRig rig{kUnattended + kScript};
    // Must come after rig, which publishes it. The tests below rely on the size: a bundle cut off
    // halfway leaves 150,000 bytes.
    AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 12, .fillerSize = 300'000});
};

TEST_F(UpdateFaults, AKillAtAnyMomentLeavesWholeFilesAndTheNextLaunchFinishesTheUpdate) {
    // Completes 1.0.1 first, so that there is an older whole version to fall back to when the
    // update to 1.0.2 is killed.
    ExpectUpdateCompletes();
    const TempFolder installed;
    fs::copy(rig.Data(), installed.Path(), fs::copy_options::recursive);
    // The new version is published before the exchange, so older gets 1.0.1 and latest becomes
    // 1.0.2, which the helpers then expect.
    const AssetCacheManifest older =
        std::exchange(latest, rig.Publish({.version = "1.0.2", .fillers = 12, .fillerSize = 300'000}));

    RandomKills kills(rig, installed.Path(), rig.Command(), "asked Hotfixing", "booted 1.0.2", 1);
    for (int round = 0; round < (IsLongRun() ? 100 : 6) && !HasFailure(); ++round) {
        const std::string cutOff = kills.Next();
        SCOPED_TRACE(cutOff);

        // Without the content server it enters one version or the other, whole.
        const std::string offline = Launch({}, kOffline);
        ExpectWhole(offline, {&older, &latest});
        // The script prints "saved" only after the save has returned, so the next launch must find
        // at least that count. It may find more, as the kill can fall between a save and its line.
        EXPECT_GE(NumberAt(offline, offline.find("found ")), NumberAt(cutOff, cutOff.rfind("saved ")));

        const std::string next = ExpectUpdateCompletes();
        EXPECT_GE(NumberAt(next, next.find("found ")), NumberAt(cutOff, cutOff.rfind("saved ")));
    }
}

// A slow line takes long, and so only the long run has it.
TEST_F(UpdateFaults, ABundleOnASlowLineLandsWithoutBeingSentAgain) {
    if (!IsLongRun()) GTEST_SKIP() << "it takes 40 s; ./check long runs it";
    UpdateRig slow(kUnattended + kScript);
    constexpr size_t kSize = 200'000;
    slow.Publish({.version = "1.0.1", .fillers = 1, .fillerSize = kSize});
    slow.server.Inject("/filler/0", Fault::Slow);
    Process adit(slow.Command());
    // Allows three times what the bundle takes at the slow rate.
    EXPECT_EQ(adit.Wait(3 * kSize / ContentServer::kSlowRate), 0);
    EXPECT_THAT(adit.Output(), HasSubstr("entered 1.0.1"));
    EXPECT_EQ(slow.PersistedVersion(), "1.0.1");
    EXPECT_GE(slow.server.SentBytes("/filler/0"), kSize);
    // At most 300,000 bytes for a bundle of 200,000. Sending it a second time in full would make
    // 400,000.
    EXPECT_LE(slow.server.SentBytes("/filler/0"), kSize * 3 / 2);
}

TEST_F(UpdateFaults, AMisbehavingServerGetsNothingUncheckedInstalled) {
    std::vector<Fault> faults{Fault::NotFound, Fault::ServerError,    Fault::Truncate,
                              Fault::Corrupt,  Fault::RedirectToFile, Fault::Endless};
    if (IsLongRun()) faults.push_back(Fault::Stall);

    for (const Fault fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Without this the update finished in the round before would leave nothing to download,
        // and the fault would never be met.
        fs::remove_all(rig.Data());
        rig.server.Inject("/filler/3", fault);
        // Asked again, for the one bundle that is still missing.
        EXPECT_THAT(Launch(), testing::ContainsRegex("asked Hotfixing: 需要下载300000\n.*gave up"));
        ExpectNothingUnchecked();
        rig.server.Heal();
        // Runs on the data folder that the fault left behind, so leftovers of the bad download
        // must not stand in the way.
        ExpectUpdateCompletes();
    }
}

TEST_F(UpdateFaults, ADownloadCutOffGoesOnOrStartsAgainAsTheServerAnswersTheRangeAndNeverMixes) {
    const fs::path kept = rig.Data() / "tmp/cache/bundles/filler/3";
    for (const Fault fault : {Fault::IgnoreRange, Fault::WrongRange}) {
        SCOPED_TRACE(static_cast<int>(fault));
        fs::remove_all(rig.Data());
        rig.server.Inject("/filler/3", Fault::Truncate, 1);
        EXPECT_THAT(Launch(), HasSubstr("gave up"));
        ExpectNothingUnchecked();
        // The half that came is kept outside the place of installed bundles. It is what the next
        // launch asks the server to continue, so without it the faults below would not be
        // exercised.
        EXPECT_EQ(file_size(kept), 150'000);

        rig.server.Inject("/filler/3", fault, 1);
        // A server that ignores the range sends the whole bundle, and one launch completes the
        // update. A wrong range cannot be joined to the kept half: that launch fails and drops the
        // half, and the launch after it starts from the first byte.
        if (fault == Fault::WrongRange) {
            EXPECT_THAT(Launch(), HasSubstr("cannot download bundles/filler/3"));
            ExpectNothingUnchecked();
            EXPECT_FALSE(exists(kept));
        }
        ExpectUpdateCompletes();
    }
    // Each round pays 150,000 bytes for the half that was cut off and 300,000 for a whole bundle,
    // 900,000 in all. Had the kept half been continued in either round, the sum would be smaller.
    EXPECT_EQ(rig.server.SentBytes("/filler/3"), 2 * 150'000 + 2 * 300'000);
}

TEST_F(UpdateFaults, WithoutAVersionOrAManifestTheScriptsAreAskedAndTheInstalledGameStays) {
    for (const Fault fault : {Fault::Truncate, Fault::Endless}) {
        rig.server.Inject(".abb", fault);
        EXPECT_THAT(Launch(), testing::ContainsRegex("asked RequestHotfixManifest: .+entered 1.0.0"));
        // The manifest fault is still in place. The version is asked for first, so the question
        // now comes from that earlier step.
        rig.server.Inject("/version", fault);
        EXPECT_THAT(Launch(), testing::ContainsRegex("asked RequestLatestVersion: .+entered 1.0.0"));
        rig.server.Heal();
    }
    // Here the server selection fails too, and the launch must still get past both questions into
    // the installed game.
    EXPECT_THAT(Launch({}, {"--set", "updateUrl=http://127.0.0.1:1/", "--set",
                            "selectServerUrl=http://127.0.0.1:1/gameArea?version="}),
                testing::ContainsRegex("asked ConnectSelectServerError.+asked RequestLatestVersion.+entered 1.0.0"));
    ExpectNothingUnchecked();
    ExpectUpdateCompletes();
}

TEST_F(UpdateFaults, AnUnwritableDataFolderIsAQuestionWhoseNoEntersTheInstalledGame) {
    const auto expectAskedOnce = [&](const std::vector<std::string>& before, const std::string& named) {
        // The server counts over all launches of the test, so only the difference belongs to this
        // one. A difference of 1 shows that the no was not followed by another check.
        const int versions = rig.server.Count("/version");
        const int manifests = rig.server.Count(".abb");
        const std::string log = Launch(before);
        EXPECT_THAT(log, testing::ContainsRegex("asked RequestHotfixManifest: [^\n]*" + named +
                                                "[^\n]*\n(.|\n)*entered 1.0.0"));
        EXPECT_THAT(log, Not(HasSubstr("gave up")));
        EXPECT_EQ(rig.server.Count("/version") - versions, 1);
        EXPECT_EQ(rig.server.Count(".abb") - manifests, 1);
        ExpectNothingUnchecked();
    };

    // Permissions do not hold for root, so a file stands where a folder must be, or the reverse.
    const std::string manifest = "files/cache/" + assets::Utilities::LocalManifestFileName();
    // The first obstacle is a file where the folder "files" must be. The second puts a file below
    // the manifest's own path, which makes a folder of the place where the manifest must be
    // written.
    for (const std::string& obstacle : {std::string("files"), manifest + "/occupied"}) {
        SCOPED_TRACE(obstacle);
        fs::remove_all(rig.Data());
        base::WriteFileAtomically(rig.Data() / obstacle, "in the way");
        // What is in the way, and so what the question must name and what is removed afterwards:
        // for the second obstacle the folder at the manifest's path, not the file in it.
        const std::string folder = obstacle.starts_with(manifest) ? manifest : obstacle;
        expectAskedOnce({}, (rig.Data() / folder).string());
        fs::remove_all(rig.Data() / folder);
        ExpectUpdateCompletes();
    }

    // A disk that fills up in the middle of a bundle.
    fs::remove_all(rig.Data());
    // One byte less than a filler bundle, so the write fails at its very end, while smaller files
    // still fit.
    expectAskedOnce({"prlimit", "--fsize=299999"}, "File too large");
    ExpectUpdateCompletes();
}

TEST_F(UpdateFaults, ABundleWithTheWrongHashIsTriedAgainAfterPausesThatGrow) {
    UpdateRig consenting(kScript + ConsentingUpTo(3));
    consenting.Publish({.version = "1.0.1", .fillers = 2});
    consenting.server.Inject("/filler/1", Fault::Corrupt);

    Process adit(consenting.Command());
    EXPECT_EQ(adit.Wait(), 0);
    const std::string log = adit.Output();
    const std::vector<double> asked = TimesOf(log, "asked Hotfixing");
    // Three consents and the no that ends it. Each question follows a check that starts at the
    // version, hence also four version requests.
    ASSERT_EQ(asked.size(), 4u) << log;
    ExpectPacedByPausesThatGrow(asked, log);
    EXPECT_EQ(consenting.server.Count("/version"), 4);
    // Once for each consent, and never within a pause.
    EXPECT_EQ(consenting.server.Count("/filler/1"), 3);
    EXPECT_THAT(log,
                testing::ContainsRegex("cannot install bundles/filler/1 from [^\n]+: the file has the wrong hash"));
}

TEST_F(UpdateFaults, QuittingAtAnyFrameIsPromptAndClean) {
    constexpr int kMaxFramesReached = 3;
    // Moves the frame at which the program must stop through the whole update, until a run ends by
    // itself with 0 before the limit. The short run takes growing steps: 1, 4, 8, 13, 19 frames.
    // Any other status fails the check and ends the loop.
    for (int frames = 1, status = kMaxFramesReached; status == kMaxFramesReached && !HasFailure();
         frames += IsLongRun() ? 1 : 3 + frames / 4) {
        // Each run has to update from the start, or the later ones would have little left to
        // interrupt.
        fs::remove_all(rig.Data());
        std::vector<std::string> command = rig.Command();
        command.insert(command.end(), {"--max-frames", std::to_string(frames)});
        Process adit(command);
        status = adit.Wait(20);
        EXPECT_THAT(status, testing::AnyOf(0, kMaxFramesReached)) << adit.Output();
        EXPECT_THAT(adit.Output(), Not(HasSubstr("[error]"))) << frames << " frames";
    }
}

TEST_F(UpdateFaults, QuittingDoesNotWaitForAStalledServerAndTheNextLaunchGoesOnFromWhatCame) {
    rig.server.Inject("/filler/0", Fault::Stall);
    const fs::path half = rig.Data() / "tmp/cache/bundles/filler/0";
    Process adit(rig.Command());
    // Waits for exactly the half that comes before the stall, so that the signal finds the
    // download waiting for the server.
    adit.WaitUntil([&] { return exists(half) && file_size(half) == 150'000; });
    adit.Signal(SIGTERM);
    EXPECT_EQ(adit.Wait(10), 0);
    ExpectNothingUnchecked();

    rig.server.Heal();
    ExpectUpdateCompletes();
    std::vector<std::string> ranges;
    for (const ContentServer::Request& request : rig.server.Requests())
        if (request.target.ends_with("/filler/0"))
            ranges.push_back(request.headers.contains("Range") ? request.headers.at("Range") : "");
    // The first launch asked for the whole bundle, the second only for what follows the 150,000
    // bytes it had, and nothing was asked for a third time.
    EXPECT_THAT(ranges, testing::ElementsAre("", "bytes=150000-"));
    EXPECT_FALSE(exists(rig.Data() / "tmp/cache"));
}

}  // namespace
}  // namespace adit::test
