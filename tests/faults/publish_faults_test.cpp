#include <thread>

#include <gmock/gmock.h>

#include "assets/utilities.h"
#include "base/file.h"
#include "support/process.h"
#include "support/update_rig.h"

// A publish that went wrong, and a server that misbehaves, never keep the player out of the game. These run the real
// program.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using assets::AssetCacheManifest;
using assets::BundleManifest;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// An edition may fail as its scripts load, or as they boot. The game quits once it is entered.
constexpr const char* kScript = R"lua(
if edition == "unloadable" then error("the scripts fail to load deliberately") end
local boot, enter = Game.Boot, Game.OnEntered
function Game.Boot()
  if edition == "unbootable" then error("the boot fails deliberately") end
  boot()
end
function Game.OnEntered() enter() Engine.Application.Quit() end
)lua";

BundleManifest& Named(AssetCacheManifest& manifest, std::string_view name) {
    return *std::find_if(manifest.BundleManifests.begin(), manifest.BundleManifests.end(),
                         [&](const BundleManifest& bundle) { return bundle.Name == name; });
}

struct PublishFaults : testing::Test {
    UpdateRig rig{kUnattended + kScript};
};

TEST_F(PublishFaults, AManifestWhoseScriptsCannotLoadOrOfAnotherVersionIsRefusedAndItsNoPlaysTheInstalledGame) {
    struct Case {
        const char* fault;
        std::function<void(AssetCacheManifest&)> spoil;
        const char* cause;
    };
    const Case cases[] = {
        {"no code bundle",
         [](AssetCacheManifest& manifest) {
             std::erase_if(manifest.BundleManifests,
                           [](const BundleManifest& bundle) { return bundle.Name == "bundles/lua/code"; });
         },
         "there is no bundle bundles/lua/code without a variant"},
        {"the code bundle under a variant",
         [](AssetCacheManifest& manifest) { Named(manifest, "bundles/lua/code").Variant = "hd"; },
         "there is no bundle bundles/lua/code without a variant"},
        {"the code bundle depending on itself",
         [](AssetCacheManifest& manifest) {
             Named(manifest, "bundles/lua/code").Dependencies.push_back("Bundles/Lua/Code");
         },
         "bundles/lua/code depends on itself"},
        // It would be installed as what it is not.
        {"a manifest ahead of its version file",
         [](AssetCacheManifest& manifest) { manifest.Version = assets::AssetVersion("1.0.5"); },
         "the manifest of version 1.0.1 says that it is version 1.0.5"},
        {"a manifest behind its version file",
         [](AssetCacheManifest& manifest) { manifest.Version = assets::AssetVersion("1.0.0"); },
         "the manifest of version 1.0.1 says that it is version 1.0.0"},
        // It would lift the download's limit, and the consent would leave it out.
        {"a bundle without a length",
         [](AssetCacheManifest& manifest) { Named(manifest, "bundles/lua/code").Length = 0; },
         "the bundle bundles/lua/code has the length 0"},
        {"a bundle of a length below 0",
         [](AssetCacheManifest& manifest) { Named(manifest, "bundles/lua/code").Length = -1; },
         "the bundle bundles/lua/code has the length -1"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.fault);
        AssetCacheManifest manifest = rig.Publish({.version = "1.0.1"});
        tried.spoil(manifest);
        rig.PublishManifest("1.0.1", manifest.ToJson());
        const int bundles = rig.server.Count("/bundles/");
        const std::string log = rig.Launch();
        EXPECT_THAT(log, ContainsRegex(std::string("asked RequestHotfixManifest: [^\n]*") + tried.cause +
                                       "(.|\n)*entered 1.0.0"));
        EXPECT_EQ(rig.server.Count("/bundles/"), bundles);
        EXPECT_EQ(rig.PersistedVersion(), "");
    }
}

TEST_F(PublishFaults, AVersionFileThatEndsInALineEndNamesTheManifestOfItsVersion) {
    rig.Publish({.version = "1.0.1"});
    for (const char* text : {"1.0.1\n", "1.0.1\r\n", " 1.0.1\t"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        fs::remove_all(rig.Data());
        rig.server.Answer("/version", text);
        EXPECT_THAT(rig.Launch(), HasSubstr("entered 1.0.1"));
        EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    }
}

TEST_F(PublishFaults, AnInstalledVersionThatCannotBootIsSetAsideUntilTheServerOffersAnother) {
    const std::pair<const char*, const char*> editions[] = {
        {"unloadable", "the scripts fail to load deliberately"},
        {"unbootable", "the boot fails deliberately"},
    };
    int minor = 0;
    for (const auto& [edition, cause] : editions) {
        SCOPED_TRACE(edition);
        const std::string bad = fmt::format("1.0.{}", ++minor);
        rig.Publish({.version = bad, .edition = edition});
        const std::string installed = rig.Launch();
        EXPECT_THAT(installed, ContainsRegex("version " + bad + " of the installed content cannot boot \\([^\n]*" +
                                             cause + "\\)(.|\n)*booted 1.0.0(.|\n)*entered 1.0.0"));
        EXPECT_EQ(rig.PersistedVersion(), bad);

        // Offline the scripts are asked, as when a bundle is damaged, and the package's content plays.
        const std::string offline = rig.Launch({}, kOffline);
        EXPECT_THAT(offline, ContainsRegex("version " + bad + " of the installed content is set aside[^\n]*" + cause +
                                           "(.|\n)*booted 1.0.0(.|\n)*asked RequestLatestVersion(.|\n)*entered 1.0.0"));
        EXPECT_THAT(offline, Not(HasSubstr("cannot boot")));

        // Online the failed version is not asked for again.
        const int manifests = rig.server.Count(".abb");
        const int bundles = rig.server.Count("/bundles/");
        EXPECT_THAT(rig.Launch(), ContainsRegex("booted 1.0.0(.|\n)*entered 1.0.0"));
        EXPECT_EQ(rig.server.Count(".abb"), manifests);
        EXPECT_EQ(rig.server.Count("/bundles/"), bundles);
    }

    // A newer version is fetched as usual.
    rig.Publish({.version = "1.0.3"});
    EXPECT_THAT(rig.Launch(), ContainsRegex("booted 1.0.0(.|\n)*booted 1.0.3(.|\n)*entered 1.0.3"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.3");
    EXPECT_THAT(rig.Launch({}, kOffline), ContainsRegex("booted 1.0.3(.|\n)*entered 1.0.3"));
}

// As a server restored from a backup does. Installed and whole, the higher version plays on; once damaged, only the
// server's can make the game whole again.
TEST_F(PublishFaults, AServerGoneBackToALowerVersionMendsAnInstalledOneThatIsDamaged) {
    AssetCacheManifest higher = rig.Publish({.version = "1.0.2"});
    EXPECT_THAT(rig.Launch(), ContainsRegex("entered 1.0.2\n(.|\n)*$"));
    rig.Publish({.version = "1.0.1"});
    EXPECT_THAT(rig.Launch(), ContainsRegex("booted 1.0.2(.|\n)*entered 1.0.2\n(.|\n)*$"));

    const fs::path code = rig.Persisted(Named(higher, "bundles/lua/code").Path);
    std::string bytes = base::ReadFile(code);
    bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
    base::WriteFileAtomically(code, bytes);
    const std::string mended = rig.Launch();
    EXPECT_THAT(mended, HasSubstr("[error] the installed bundle bundles/lua/code is damaged"));
    EXPECT_THAT(mended, ContainsRegex("booted 1.0.0(.|\n)*booted 1.0.1(.|\n)*entered 1.0.1\n(.|\n)*$"));
    EXPECT_EQ(rig.PersistedVersion(), "1.0.1");
    EXPECT_THAT(rig.Launch({}, kOffline), ContainsRegex("booted 1.0.1(.|\n)*entered 1.0.1"));
}

TEST(SlowLines, ALineThatDripsEndsInAQuestionWithinItsTimeLimit) {
    struct Case {
        const char* dripping;
        const char* asked;
    };
    // What is asked once the request has failed; then, after a pause, the download is asked for again.
    const Case cases[] = {
        {"/version", "asked RequestLatestVersion: the time limit of 30 s has passed\n(.|\n)*entered 1.0.0"},
        {".abb", "asked RequestHotfixManifest: the time limit of 30 s has passed\n(.|\n)*entered 1.0.0"},
        {"/filler/0",
         "cannot download bundles/filler/0 [^\n]+: fewer than 100 bytes a second came for 30 s\n(.|\n)*: the next try "
         "is in (.|\n)*asked Hotfixing(.|\n)*gave up"},
    };
    // Each is its own program, all at once, so that the test lasts one time limit and not one for each.
    std::vector<std::unique_ptr<UpdateRig>> rigs;
    std::vector<std::unique_ptr<Process>> programs;
    for (const Case& tried : cases) {
        rigs.push_back(std::make_unique<UpdateRig>(kUnattended + kScript));
        rigs.back()->Publish({.version = "1.0.1", .fillers = 1});
        rigs.back()->server.Inject(tried.dripping, Fault::Drip);
        programs.push_back(std::make_unique<Process>(rigs.back()->Command()));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dripping);
        EXPECT_EQ(programs[i]->Wait(50), 0);
        EXPECT_THAT(programs[i]->Output(), ContainsRegex(cases[i].asked));
        EXPECT_EQ(rigs[i]->PersistedVersion(), "");
    }
}

TEST(SlowLines, AServerSelectionThatAnswersLateConnectsByTimeLimitsThatDouble) {
    // Tries of 1, 2, 4 and 8 s: the fourth is the last before the scripts are asked.
    const std::pair<double, int> cases[] = {{1.5, 2}, {6, 4}};
    std::vector<std::unique_ptr<UpdateRig>> rigs;
    std::vector<std::unique_ptr<Process>> programs;
    for (const auto& [seconds, tries] : cases) {
        rigs.push_back(std::make_unique<UpdateRig>(kUnattended + kScript));
        rigs.back()->server.Delay("/gameArea", seconds);
        programs.push_back(std::make_unique<Process>(rigs.back()->Command()));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(programs[i]->Wait(), 0);
        const std::string log = programs[i]->Output();
        EXPECT_THAT(log, ContainsRegex("连接选择服结束\\[Success\\](.|\n)*entered 1.0.0"));
        EXPECT_THAT(log, Not(HasSubstr("asked ConnectSelectServerError")));
        EXPECT_EQ(rigs[i]->server.Count("/gameArea"), cases[i].second);
    }
}

TEST(FailedCommits, AreRetriedAfterPausesThatGrow) {
    UpdateRig rig(R"lua(
local asked = 0
function Game.Decide(step)
  if step == "RequestHotfixManifest" then asked = asked + 1 end
  if asked > 3 then return Engine.Application.Quit() end
  Answer(step == "Hotfixing" and "sure" or "retry")
end
)lua");
    // Every bundle fits on the disk, and the manifest does not.
    rig.Publish({.version = "1.0.1", .fillers = 40, .fillerSize = 200});
    std::vector<std::string> command{"prlimit", "--fsize=4000"};
    for (const std::string& word : rig.Command()) command.push_back(word);
    Process adit(command);
    EXPECT_EQ(adit.Wait(), 0);
    const std::string log = adit.Output();
    const std::vector<double> asked = TimesOf(log, "asked RequestHotfixManifest: 保存更新清单失败");
    ASSERT_EQ(asked.size(), 4u) << log;
    ExpectPacedByPausesThatGrow(asked, log);
    EXPECT_EQ(rig.PersistedVersion(), "");
}

TEST(ManyBundles, TakeTheNextAsSoonAsASlotFreesAndNotOnceAFrame) {
    // At 5 frames a second, it counts the frames that show the download's progress, until the launch runs again.
    UpdateRig rig(kUnattended + kScript + R"lua(
local boot, frames = Game.Boot, nil
function Game.Boot()
  Engine.Application.targetFrameRate = 5
  LuaEventManager.Instance:AddEventListener(10002, function() if frames then frames = frames + 1 end end)
  boot()
end
local decide = Game.Decide
function Game.Decide(step)
  if step == "Hotfixing" then frames = 0 end
  decide(step)
end
function Game.OnDispose() if frames then print("frames " .. frames) end end
)lua");
    constexpr int kBundles = 300;
    rig.Publish({.version = "1.0.1", .fillers = kBundles, .fillerSize = 200});
    const std::string log = rig.Launch();
    EXPECT_THAT(log, HasSubstr("entered 1.0.1"));
    // Taken once a frame, they would need a frame for each slotful; a few frames more show the launch steps.
    const int slots = std::max(static_cast<int>(std::thread::hardware_concurrency()) - 2, 1);
    EXPECT_LE(std::stoi(WordAfter(log, "frames ")), kBundles / slots / 2 + 5) << log;
}

}  // namespace
}  // namespace adit::test
