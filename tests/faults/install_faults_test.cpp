/*
 * Runs the real program on a data folder that has been damaged, cut short or obstructed, and
 * checks in its log and on the disk that a whole version played. A test publishes a release to the
 * content server, launches the program, changes files as the fault would, and launches again,
 * online or offline. ExpectWhole joins the two sides: it takes the version from the log and
 * compares the cache with that version's manifest. The last test runs the install within the test
 * process instead, while PowerCuts records what a disk would keep after each change, and then
 * launches the program on each distinct state.
 */
#include <fstream>
#include <random>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "assets/update/bundle_install.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "support/process.h"
#include "support/update_rig.h"

// What the cache meets on a phone: flipped cells, a full disk, a publish that went wrong, an install list that the
// disk has damaged, names in the way. These run the real program, but for the order of the syncs.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using assets::AssetCacheManifest;
using assets::BundleManifest;
using assets::Utilities;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// It reads the asset "Heavy" when it boots, if its content has one, and quits once the game is entered, saying which
// content it entered.
constexpr const char* kScript = R"lua(
local boot, enter = Game.Boot, Game.OnEntered
function Game.Boot()
  boot()
  local heavy = Scheduler.AssetScheduler.AssetTerminal():RequestAssetAsync("Heavy", "", function() end).Asset
  print(heavy and "read heavy" or "no heavy")
end
function Game.OnEntered()
  enter()
  print("content " .. Scheduler.AssetScheduler.Instance.CurrentVersion.Value)
  Engine.Application.Quit()
end
)lua";

// With kQuitOnceCommitted in its environment, it quits as soon as an install is committed, before the launch pass that
// would finish it: the check then asks for the version again.
constexpr const char* kMayQuitOnceCommitted = R"lua(
local consented, decide = false, Game.Decide
function Game.Decide(step)
  consented = consented or step == "Hotfixing"
  decide(step)
end
LuaEventManager.Instance:AddEventListener(10002, function(progress)
  if consented and progress < 0.05 and os.getenv("QUIT_ONCE_COMMITTED") then
    print("committed")
    Engine.Application.Quit()
  end
end)
)lua";
// Goes in front of the program's command, so env sets the variable for that one launch and the
// test's own environment stays as it is.
const std::vector<std::string> kQuitOnceCommitted = {"env", "QUIT_ONCE_COMMITTED=1"};

/// Bytes that do not compress, so that the middle of the bundle that holds them is in them.
std::string Noise(size_t size, const std::string& seed) {
    // The same seed gives the same text within a run, and another version's seed gives another. A
    // letter out of 26 carries about 4.7 bits, so 200,000 of them cannot pack much below 117,500
    // bytes.
    std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(seed)));
    std::string noise(size, ' ');
    for (char& byte : noise) byte = static_cast<char>('a' + random() % 26);
    return noise;
}

/// A flash cell that flips: the length stays.
void FlipMiddle(const fs::path& file) {
    // Opened for reading as well as writing, because opening for writing alone would empty the
    // file.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    const auto middle = static_cast<std::streamoff>(fs::file_size(file) / 2);
    std::string bytes(8, '\0');
    stream.seekg(middle).read(bytes.data(), 8);
    // Inverting changes each byte whatever it was. The file needs at least 15 bytes, since eight
    // are read from its middle: 7 + 8 = 15.
    for (char& byte : bytes) byte = static_cast<char>(~byte);
    // The read has moved the position past the eight bytes, and a file stream needs a seek between
    // a read and a write in any case.
    stream.seekp(middle).write(bytes.data(), 8);
}

// The name must be one that the manifest holds. The result refers into the manifest, so the
// manifest has to outlive it.
const BundleManifest& Named(const AssetCacheManifest& manifest, std::string_view name) {
    return *std::find_if(manifest.BundleManifests.begin(), manifest.BundleManifests.end(),
                         [&](const BundleManifest& bundle) { return bundle.Name == name; });
}

struct InstallFaults : testing::Test {
    std::string Launch(const std::vector<std::string>& before = {}, const std::vector<std::string>& after = {}) {
        return rig.Launch(before, after);
    }

    // Picks by name the bundles that count as brought by an update; the others are left out of the
    // tally of what came.
    static bool IsUpdated(const BundleManifest& bundle) {
        return bundle.Name == "bundles/lua/code" || bundle.Name == "bundles/heavy" ||
               bundle.Name.starts_with("bundles/filler") || bundle.Name.starts_with("bundles/moved");
    }

    /// The launch entered the content that it loaded, and that content was whole: the package's, or the installed
    /// one with all of its files. In the rig's data folder, or in another.
    void ExpectWhole(const std::string& log, const std::vector<const AssetCacheManifest*>& versions,
                     fs::path data = {}) {
        // Empty stands for the rig's own folder, because a default argument cannot refer to a
        // member of the object.
        if (data.empty()) data = rig.Data();
        const std::string content = WordAfter(log, "content ");
        const AssetCacheManifest builtIn = BuiltIn();
        // The scripts say the version that their bundle was made for.
        std::string edition = content;
        // A release may carry the package's scripts unchanged, and those still say 1.0.0. With
        // version 1.0.4 and edition 1.0.0, the log has "content 1.0.4" beside "entered 1.0.0".
        for (const AssetCacheManifest* manifest : versions)
            if (manifest->Version.Value == content && IsPackaged(Named(*manifest, "bundles/lua/code"), builtIn))
                edition = "1.0.0";
        EXPECT_EQ(WordAfter(log, "entered "), edition) << log;
        // The built-in content is not served from the cache, so there is nothing to compare there.
        // An older or half-made install may still lie in it, which the tests look at with a later
        // launch.
        if (content == "1.0.0") return;
        EXPECT_EQ(content, PersistedVersion(data)) << log;
        for (const AssetCacheManifest* manifest : versions)
            if (manifest->Version.Value == content) ExpectInstalled(*manifest, data);
    }

    static bool IsPackaged(const BundleManifest& bundle, const AssetCacheManifest& builtIn) {
        return std::find(builtIn.BundleManifests.begin(), builtIn.BundleManifests.end(), bundle) !=
               builtIn.BundleManifests.end();
    }

    // Empty where the cache holds no manifest, as before a first install or after one that was
    // refused.
    static std::string PersistedVersion(const fs::path& data) {
        const fs::path file = data / "files/cache" / Utilities::LocalManifestFileName();
        return is_regular_file(file) ? AssetCacheManifest::Deserialize(base::ReadFile(file)).Version.Value : "";
    }

    /// The cache holds the manifest and the manifest's own files, and nothing else but what an install that was
    /// never committed staged.
    void ExpectInstalled(const AssetCacheManifest& manifest, fs::path data = {}) {
        if (data.empty()) data = rig.Data();
        const fs::path cache = data / "files/cache";
        EXPECT_EQ(PersistedVersion(data), manifest.Version.Value);
        // The manifest lies in the cache beside the bundles but does not list itself, so it is put
        // in by hand.
        std::set<std::string> expected{Utilities::LocalManifestFileName()};
        const AssetCacheManifest builtIn = BuiltIn();
        for (const BundleManifest& bundle : manifest.BundleManifests) {
            // One that went back to the package's is served from there.
            if (IsPackaged(bundle, builtIn)) continue;
            expected.insert(bundle.Path);
            // The hash is worked out anew from the bytes on the disk, so a file that has its full
            // length and flipped bytes does not pass.
            EXPECT_EQ(
                Utilities::GetAssetBundleHash((cache / bundle.Path).string(), bundle.Path, TestEngine::kBundleSalt),
                bundle.Hash)
                << bundle.Path;
        }
        std::set<std::string> held;
        const std::string staged = Utilities::LocalManifestFileName() + ".staged";
        for (const auto& entry : fs::recursive_directory_iterator(cache)) {
            const fs::path path = entry.path().lexically_relative(cache);
            // The first part of the relative path tells what belongs to a staged install, however
            // deep it lies. Folders are not compared, so an empty one left behind does not count
            // as a stray.
            if (!entry.is_directory() && *path.begin() != staged) held.insert(path.string());
        }
        EXPECT_EQ(held, expected);
    }

    // Taken from the package's own files, which are matched by the end of their path. If none
    // matches the manifest is empty, so a caller that depends on it should check that it has
    // bundles.
    AssetCacheManifest BuiltIn() const {
        for (const auto& [path, bytes] : rig.Package().files)
            if (path.ends_with("StreamingAssets/cache/" + Utilities::LocalManifestFileName()))
                return AssetCacheManifest::Deserialize(bytes);
        return {};
    }

    /// Publishes the release and commits its install, which no launch has finished yet. Gives its manifest.
    AssetCacheManifest Commit(const Release& release) {
        const AssetCacheManifest manifest = rig.Publish(release);
        EXPECT_THAT(Launch(kQuitOnceCommitted), HasSubstr("committed"));
        // The list stays until a launch finishes the install, so finding it shows that this launch
        // ended between the commit and the finish.
        EXPECT_TRUE(exists(rig.Persisted(Utilities::LocalManifestFileName() + ".install")));
        return manifest;
    }

    // Each script keeps the functions that it finds and calls them from its own, so the order of
    // the three decides which one wraps which.
    UpdateRig rig{kUnattended + kScript + kMayQuitOnceCommitted};
    // The large bundle of noise gives FlipMiddle something to hit that is read while the game
    // boots, and not at the check before launch.
    const Release heavy{
        .version = "1.0.1", .fillers = 4, .sources = {{"bundles/heavy/Heavy.bytes", Noise(200'000, "1.0.1")}}};
};

TEST_F(InstallFaults, ABundleDamagedWithinItsLengthIsFetchedAgainAloneOnlineAndOfflineTheBuiltInVersionPlays) {
    const AssetCacheManifest latest = rig.Publish(heavy);
    const std::string first = Launch();
    EXPECT_THAT(first, HasSubstr("entered 1.0.1"));
    ExpectWhole(first, {&latest});
    // The scripts' bundle is checked at launch, before they run; a data bundle when it is read.
    for (const std::string& name : {std::string("bundles/lua/code"), std::string("bundles/heavy")}) {
        SCOPED_TRACE(name);
        const BundleManifest& bundle = Named(latest, name);
        FlipMiddle(rig.Persisted(bundle.Path));
        // Counted before the launch and compared after it. A difference of one for this path and
        // one for all bundles together means that the damaged bundle came again and no other did.
        const int fetched = rig.server.Count(bundle.Path);
        const int bundles = rig.server.Count("/bundles/");
        const std::string mended = Launch();
        EXPECT_THAT(mended, HasSubstr("[error] the installed bundle " + name + " is damaged"));
        EXPECT_THAT(mended, ContainsRegex("entered 1.0.1\n(.|\n)*$"));
        EXPECT_EQ(rig.server.Count(bundle.Path) - fetched, 1);
        EXPECT_EQ(rig.server.Count("/bundles/") - bundles, 1);
        ExpectWhole(mended, {&latest});

        // The mended file is damaged a second time, now with no server to mend it from, so the
        // package's version has to be entered.
        FlipMiddle(rig.Persisted(bundle.Path));
        const std::string offline = Launch({}, kOffline);
        EXPECT_THAT(offline, HasSubstr("[error] the installed bundle " + name + " is damaged"));
        EXPECT_THAT(offline, ContainsRegex("booted 1.0.0\n(.|\n)*asked RequestLatestVersion(.|\n)*entered 1.0.0"));
        ExpectWhole(offline, {&latest});
        // Back online the bundle is fetched again, which also leaves the cache whole for the next
        // name of the loop.
        ExpectWhole(Launch(), {&latest});
        EXPECT_THAT(Launch(), HasSubstr("read heavy"));
    }

    // The server has moved on, and serves another file at that path: the update brings its version whole.
    const AssetCacheManifest next = rig.Publish({.version = "1.0.2", .fillers = 4});
    FlipMiddle(rig.Persisted(Named(latest, "bundles/lua/code").Path));
    const std::string updated = Launch();
    // The installed scripts fail their check and cannot be booted from, so the package boots first
    // and the update follows in the same run.
    EXPECT_THAT(updated, ContainsRegex("booted 1.0.0(.|\n)*entered 1.0.2"));
    ExpectWhole(updated, {&next});
}

TEST_F(InstallFaults, ABundleThatHasItsHashAndDoesNotServeIsAFailedDownloadPacedAndAsked) {
    // A rig of its own, whose scripts agree to the download twice. The third question ends the
    // run, which is why three questions and three requests for the version are expected below.
    UpdateRig consenting(kScript + ConsentingUpTo(2));
    struct Case {
        const char* fault;
        Release release;
        std::string refused;
    };
    const Case cases[] = {
        // A publishing fault: the record was made to fit a text.
        {"text", {.version = "1.0.1", .fillers = 1}, "cannot install bundles/filler/0: Not a zip archive"},
        {"another game's scripts",
         {.version = "1.0.1", .scriptKey = "another game key"},
         "cannot install bundles/lua/code.zip: its script [^\n]+ cannot be deciphered with this game's scriptKey"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.fault);
        fs::remove_all(consenting.Data());
        AssetCacheManifest manifest = consenting.Publish(tried.release);
        // Only the first case has fillers. Its last bundle, a filler, is swapped on the server for
        // a plain text, and the record is then made to agree with it.
        if (tried.release.fillers) {
            BundleManifest& filler = manifest.BundleManifests.back();
            base::WriteFileAtomically(consenting.Served(filler.Path), "22 bytes of plain text");
            // The text has 22 characters. With the length and the hash both right, the download
            // passes its check and the failure comes when the bundle is opened as an archive.
            filler.Length = 22;
            filler.Hash =
                Utilities::GetAssetBundleHash(consenting.Served(filler.Path), filler.Path, TestEngine::kBundleSalt);
            // Publish has already sent out a manifest with the old record, so the altered one has
            // to replace it.
            consenting.PublishManifest("1.0.1", manifest.ToJson());
        }
        const int versions = consenting.server.Count("/version");
        Process adit(consenting.Command());
        EXPECT_EQ(adit.Wait(), 0);
        const std::string log = adit.Output();
        EXPECT_THAT(log, ContainsRegex(tried.refused));
        const std::vector<double> asked = TimesOf(log, "asked Hotfixing");
        EXPECT_EQ(asked.size(), 3u) << log;
        // Three questions leave two pauses to compare, the fewest that can show growth.
        ExpectPacedByPausesThatGrow(asked, log);
        EXPECT_EQ(consenting.server.Count("/version") - versions, 3);
        // A bundle that cannot be installed must stop the update before its manifest reaches the
        // cache, or the next launch would take the version as installed.
        EXPECT_EQ(consenting.PersistedVersion(), "");
    }
}

TEST_F(InstallFaults, AnInstallLeavesOnlyWhatItsManifestNamesWhereverItsPathsWentAndSaysWhatCame) {
    // Stands for what the player holds before the first update. Nothing is launched for it; it is
    // there for the first release to be compared with.
    AssetCacheManifest installed = rig.Publish({.version = "1.0.0"});
    // A file becomes a folder, the folder a file again, and the bundles move.
    const std::pair<const char*, const char*> releases[] = {{"1.0.1", "bundles/filler"},
                                                            {"1.0.2", "bundles/filler/0"},
                                                            {"1.0.3", "bundles/moved"},
                                                            {"1.0.4", "bundles/filler"}};
    for (const auto& [version, folder] : releases) {
        SCOPED_TRACE(version);
        const AssetCacheManifest latest = rig.Publish({.version = version, .fillers = 3, .fillerFolder = folder});
        // No manifest names this file, so it has to be gone after the install: ExpectInstalled
        // compares the whole set of files in the cache.
        if (std::string_view(version) == "1.0.3") base::WriteFileAtomically(rig.Persisted("stray"), "left by anyone");
        size_t count = 0;
        int64_t bytes = 0;
        for (const BundleManifest& bundle : latest.BundleManifests) {
            // A bundle whose record is the same as in the version before is already there and adds
            // neither to the number nor to the bytes.
            if (!IsUpdated(bundle) || std::find(installed.BundleManifests.begin(), installed.BundleManifests.end(),
                                                bundle) != installed.BundleManifests.end())
                continue;
            ++count;
            bytes += bundle.Length;
        }
        const std::string log = Launch();
        EXPECT_THAT(log, HasSubstr(fmt::format("[info] the update to version {} is installed: {} bundle{} came, of {} "
                                               "bytes",
                                               version, count, count == 1 ? "" : "s", bytes)));
        EXPECT_EQ(WordAfter(log, "entered "), version);
        ExpectWhole(log, {&latest});
        // The cache now holds this release, so the next one is counted against it.
        installed = latest;
    }
}

TEST_F(InstallFaults, WhatTheFinishRemovesMayHaveBecomeAFolderAndNothingIsRemovedThroughALinkOutOfTheCache) {
    // The package's own file of a variant becomes a folder of other bundles, and then comes back.
    const std::string packaged = "bundles/lua/config.other.zip";
    AssetCacheManifest folder = rig.Publish({.version = "1.0.1", .fillers = 2, .fillerFolder = packaged});
    // The variant's path is now the folder of the two fillers, and a path cannot be a file and a
    // folder at once, so its own record has to leave the manifest.
    std::erase_if(folder.BundleManifests, [&](const BundleManifest& bundle) { return bundle.Path == packaged; });
    rig.PublishManifest("1.0.1", folder.ToJson());
    ExpectWhole(Launch(), {&folder});
    EXPECT_TRUE(fs::is_directory(rig.Persisted(packaged)));
    // The content server's tree holds one version's paths at a time.
    fs::remove_all(rig.Served(packaged));
    // The variant's path is the package's again. The folder that the cache has there must go, and
    // no file takes its place, since a bundle equal to the package's is served from the package.
    const AssetCacheManifest back = rig.Publish({.version = "1.0.2", .fillers = 2});
    const std::string log = Launch();
    EXPECT_THAT(log, Not(HasSubstr("cannot finish installing")));
    EXPECT_EQ(WordAfter(log, "entered "), "1.0.2");
    ExpectWhole(log, {&back});

    // A cache folder that is a link to another folder.
    const TempFolder elsewhere;
    // One file that no manifest names, and one at the very path of a bundle. Both are reached
    // through the link, so a clean-up or a move that followed it would remove or replace them.
    elsewhere.Write("precious", "not the game's");
    elsewhere.Write("bundles/filler/0", "not the game's either");
    fs::remove_all(rig.Data());
    fs::create_directories(rig.Data() / "files");
    fs::create_symlink(elsewhere.Path(), rig.Data() / "files/cache");
    rig.Publish({.version = "1.0.3", .fillers = 2});
    for (const std::vector<std::string>& where : {std::vector<std::string>{}, kOffline}) {
        const std::string linked = Launch({}, where);
        // Either version may be entered here. What counts is that the two files behind the link
        // are as they were, online and offline.
        EXPECT_THAT(linked, ContainsRegex("entered 1.0.[03]"));
        EXPECT_EQ(base::ReadFile(elsewhere / "precious"), "not the game's");
        EXPECT_EQ(base::ReadFile(elsewhere / "bundles/filler/0"), "not the game's either");
    }
}

TEST_F(InstallFaults, ACommittedInstallIsFinishedByRenamesAloneOnAFullDiskAndAfterAKillAtAnyMoment) {
    const AssetCacheManifest older = rig.Publish({.version = "1.0.1", .fillers = 6, .fillerSize = 200'000});
    ExpectWhole(Launch(), {&older});
    const AssetCacheManifest latest = Commit({.version = "1.0.2", .fillers = 6, .fillerSize = 200'000});
    // The state between commit and finish is kept apart, because the launch on the full disk
    // finishes the install in the rig's own folder.
    const TempFolder committed;
    fs::copy(rig.Data(), committed.Path(), fs::copy_options::recursive);

    // No byte can be written, offline: the finish only renames.
    std::vector<std::string> offline = rig.Command();
    offline.insert(offline.end(), kOffline.begin(), kOffline.end());
    Process onAFullDisk(OnAFullDisk(offline));
    EXPECT_EQ(onAFullDisk.Wait(), 0);
    const std::string full = onAFullDisk.Output();
    EXPECT_THAT(full, HasSubstr("entered 1.0.2"));
    ExpectWhole(full, {&latest});

    RandomKills kills(rig, committed.Path(), offline, "", "booted 1.0.2", 2);
    // Stops at the first failure, so that the data folder and the trace still belong to the kill
    // that caused it.
    for (int round = 0; round < (IsLongRun() ? 60 : 6) && !HasFailure(); ++round) {
        SCOPED_TRACE(kills.Next());

        // Offline after a kill, the older version, the new one or the package's may play, so long
        // as it is whole. Online there is one right answer, the new one.
        ExpectWhole(Launch({}, kOffline), {&older, &latest});
        const std::string next = Launch();
        EXPECT_EQ(WordAfter(next, "entered "), "1.0.2");
        ExpectWhole(next, {&latest});
    }
}

TEST_F(InstallFaults,
       ADamagedListIsABegunInstallWhoseMovedFilesAreDamagedAndOneThatCannotBeReadIsKeptWhileThePackagePlays) {
    const AssetCacheManifest older = rig.Publish({.version = "1.0.1", .fillers = 4});
    ExpectWhole(Launch(), {&older});
    const fs::path list = rig.Persisted(Utilities::LocalManifestFileName() + ".install");
    const TempFolder installed;
    fs::copy(rig.Data(), installed.Path(), fs::copy_options::recursive);
    const AssetCacheManifest latest = Commit({.version = "1.0.2", .fillers = 4});
    // Each kind of damage starts from this copy, since a launch changes the folder that it runs
    // on.
    const TempFolder committed;
    fs::copy(rig.Data(), committed.Path(), fs::copy_options::recursive);

    for (const char* damage : {"cut", "flipped"}) {
        SCOPED_TRACE(damage);
        fs::remove_all(rig.Data());
        fs::copy(committed.Path(), rig.Data(), fs::copy_options::recursive);
        // Half of the moves were made before the list was damaged.
        const auto moves = nlohmann::json::parse(base::ReadFile(list).substr(0, base::ReadFile(list).find('\n')))
                               .at("moves")
                               .get<std::vector<std::vector<std::string>>>();
        // Its paths are the data folder's.
        for (size_t i = 0; i < moves.size() / 2; ++i) fs::rename(rig.Data() / moves[i][0], rig.Data() / moves[i][1]);
        // The cut list loses its end and the flipped one keeps its length, so a check of the
        // length alone would miss the second.
        if (std::string_view(damage) == "cut")
            fs::resize_file(list, fs::file_size(list) / 2);
        else
            FlipMiddle(list);

        // Half of the new files already stand where the old manifest expects its own, the scripts
        // among them, so without a server the older version cannot be made whole.
        const std::string offline = Launch({}, kOffline);
        EXPECT_THAT(offline, HasSubstr("fails its check, so what is installed is checked by its hashes"));
        EXPECT_THAT(offline, HasSubstr("[error] the installed bundle bundles/lua/code is damaged"));
        EXPECT_THAT(offline, HasSubstr("entered 1.0.0"));
        ExpectWhole(offline, {&older});
        ExpectWhole(Launch(), {&latest});
    }

    // A list that cannot be read now may be read later: it is kept, and until then the package's version plays.
    const std::pair<const char*, std::function<void()>> unreadable[] = {
        {"Is a directory",
         [&] {
             // A folder with something in it cannot be read as a file, and a plain remove cannot
             // take it away either.
             fs::remove(list);
             fs::create_directories(list / "unreadable");
         }},
        {"Too many levels of symbolic links",
         [&] {
             // The link names itself, so resolving it never ends and nothing in the cache can be
             // reached. The real cache is kept beside it under another name.
             fs::rename(rig.Data() / "files/cache", rig.Data() / "files/kept");
             fs::create_symlink("cache", rig.Data() / "files/cache");
         }},
    };
    for (const auto& [cause, make] : unreadable) {
        SCOPED_TRACE(cause);
        fs::remove_all(rig.Data());
        fs::copy(committed.Path(), rig.Data(), fs::copy_options::recursive);
        make();
        // Being online must make no difference: as long as the list cannot be read, no update may
        // be installed over it.
        for (const std::vector<std::string>& where : {kOffline, std::vector<std::string>{}}) {
            const std::string log = Launch({}, where);
            EXPECT_THAT(log, ContainsRegex(std::string("cannot [a-z]+ [^\n]+: ") + cause +
                                           ": this launch uses the built-in content"));
            EXPECT_THAT(log, HasSubstr("entered 1.0.0"));
            EXPECT_EQ(WordAfter(log, "content "), "1.0.0");
        }
    }
    // The link was the last case, so it is what the loop leaves. Neither launch has replaced it
    // with a folder.
    EXPECT_TRUE(fs::is_symlink(rig.Data() / "files/cache"));
}

TEST_F(InstallFaults, ATornInstallThatCannotBeDroppedIsKeptWhileThePackagePlaysAndDroppedByALaterLaunch) {
    const AssetCacheManifest older = rig.Publish({.version = "1.0.1", .fillers = 2});
    ExpectWhole(Launch(), {&older});
    const AssetCacheManifest latest = Commit({.version = "1.0.2", .fillers = 2});
    const fs::path list = rig.Persisted(Utilities::LocalManifestFileName() + ".install");
    // With its list cut in half the install cannot be finished, so a launch has to drop it, and
    // for that it must remove what was staged.
    fs::resize_file(list, fs::file_size(list) / 2);

    // What the install staged holds a file that not even root may remove.
    const fs::path stuck = rig.Persisted(Utilities::LocalManifestFileName() + ".staged/stuck");
    std::ofstream(stuck) << "stuck";
    // The exit status tells whether the flag was set. It depends on the file system and on the
    // rights of the user, which is why a failure skips the test.
    const auto immutable = [&](bool on) {
        return std::system(fmt::format("chattr {}i '{}' 2>/dev/null", on ? '+' : '-', stuck.string()).c_str()) == 0;
    };
    if (!immutable(true)) GTEST_SKIP() << "this file system cannot make a file immutable";
    // A guard for leaving the test early: a shared_ptr runs its deleter even for a null pointer,
    // which a unique_ptr would not. With the flag still on, the rig's folder could not be removed.
    const std::shared_ptr<void> unstick(nullptr, [&](void*) { immutable(false); });

    // Two launches, since the first must leave the list in place for the second to come to the
    // same finding.
    for (int launch = 0; launch < 2; ++launch) {
        const std::string log = Launch({}, kOffline);
        EXPECT_THAT(log, ContainsRegex("cannot [a-z]+ [^\n]+stuck[^\n]*: Operation not permitted: this launch uses the "
                                       "built-in content, and a later one checks the install again"));
        EXPECT_THAT(log, HasSubstr("entered 1.0.0"));
        EXPECT_TRUE(fs::exists(list));
    }

    ASSERT_TRUE(immutable(false));
    // The staged file can be removed now, so this launch drops the torn install together with its
    // list. The files of 1.0.1 had not been moved over and are still whole.
    const std::string offline = Launch({}, kOffline);
    EXPECT_FALSE(fs::exists(list));
    ExpectWhole(offline, {&older});
    ExpectWhole(Launch(), {&latest});
}

TEST_F(InstallFaults, TheTemporaryFolderIsTheHostsOwnAndWhatIsInTheWayThereIsRemoved) {
    const AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 4});
    // The last filler's place in the temporary folder. The leading "tmp/cache/" is ten characters,
    // which the substr(10) below cuts off again to get the path that the server is asked for.
    const std::string partial = "tmp/cache/" + latest.BundleManifests.back().Path;
    struct Case {
        const char* obstacle;
        const char* content;
        bool partial;
    };
    // The first two put a file where a folder has to be, so no partial download can lie there. The
    // third makes bundles/filler/2 a folder, though a download needs that path for a file.
    const Case cases[] = {{"tmp", "a file where the folder goes", false},
                          {"tmp/cache", "a file where the folder goes", false},
                          {"tmp/cache/bundles/filler/2/deep", "a folder where a file goes", true},
                          {"tmp/cache/bundles/stray", "a file of no download", true}};
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.obstacle);
        fs::remove_all(rig.Data());
        base::WriteFileAtomically(rig.Data() / tried.obstacle, tried.content);
        // A usable part of the download in hand stays, and the rest is asked for.
        if (tried.partial)
            base::WriteFileAtomically(rig.Data() / partial,
                                      base::ReadFile(rig.Served(latest.BundleManifests.back().Path)).substr(0, 1000));
        const size_t asked = rig.server.Requests().size();
        const std::string log = Launch();
        EXPECT_EQ(WordAfter(log, "entered "), "1.0.1");
        ExpectWhole(log, {&latest});
        // The launch clears the temporary folder once the install is done, and the obstacle or
        // stray file goes with it.
        EXPECT_FALSE(fs::exists(rig.Data() / "tmp/cache"));
        std::vector<std::string> ranges;
        for (const ContentServer::Request& request : rig.server.Requests())
            if (ranges.size() < rig.server.Requests().size() - asked && request.target.ends_with(partial.substr(10)))
                ranges.push_back(request.headers.contains("Range") ? request.headers.at("Range") : "");
        if (tried.partial) {
            // The part on disk holds bytes 0 to 999, so the request goes on from 1000.
            EXPECT_THAT(ranges, testing::Contains("bytes=1000-"));
        }
    }
}

TEST_F(InstallFaults, AManifestCannotNameTheFilesThatTheCacheKeepsForItselfNorAFileInsideAnother) {
    const std::string manifest = Utilities::LocalManifestFileName();
    std::string upper = manifest;
    // On a file system that ignores case the name in capitals would be the same file as the
    // cache's own, so it has to be refused as well.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char letter) { return std::toupper(letter); });
    const std::string own = "names a file that the cache keeps for itself";
    // Each path comes with a part of the message that refuses it. The code bundle is a file at
    // bundles/lua/code.zip, so a path below it would need that file to be a folder.
    const std::pair<std::string, std::string> cases[] = {
        {manifest, own},
        {manifest + ".install", own},
        {manifest + ".staged/manifest", own},
        {upper, own},
        {"bundles/filler/0.writing", own},
        {"bundles/lua/code.zip/inner", "as the folder of"},
        // No rename could ever put these in the cache.
        {"bundles/" + std::string(300, 'n'), "cannot be installed: a name in"},
        {"bundles" +
             [] {
                 // Each round adds 201 characters: 20 rounds make 4,020 and the 21st 4,221, past
                 // the 4,096 that Linux allows a path. The single names stay within 255, unlike
                 // the one of 300 letters above.
                 std::string deep;
                 while (deep.size() < 4080) deep += "/" + std::string(200, 'd');
                 return deep;
             }(),
         "bytes"}};
    for (const auto& [path, refusal] : cases) {
        SCOPED_TRACE(path);
        fs::remove_all(rig.Data());
        AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 1});
        // Only the path is changed, so the refusal can come from nothing else in the record.
        latest.BundleManifests.back().Path = path;
        rig.PublishManifest("1.0.1", latest.ToJson());
        const std::string log = Launch();
        EXPECT_THAT(log, ContainsRegex("asked RequestHotfixManifest: [^\n]*" + refusal + "(.|\n)*entered 1.0.0"));
        EXPECT_EQ(rig.PersistedVersion(), "");
        // With an error code, exists gives false for a path that is too long to look up, where the
        // plain form would throw.
        std::error_code absent;
        EXPECT_FALSE(fs::exists(rig.Persisted(path), absent));
    }
}

/// What a disk keeps through a power cut, from the changes told to WatchFiles: a file's bytes once it was synced since
/// they were written, and a folder's names once the folder was synced since they changed. All else is lost.
class PowerCuts {
public:
    /// The data folder as it is now, all of it on the disk but what `unsynced` says was never synced.
    PowerCuts(fs::path root, const std::function<bool(const fs::path&)>& unsynced) : m_Root(std::move(root)) {
        // The root is node 0. It has to be there before Read, because Add looks up the parent of
        // each entry and Find starts its walk from it.
        m_Live.push_back({.folder = true});
        Read(m_Root, unsynced);
        // Add has filled m_Kept without a root, so its indexes were one behind those of m_Live.
        // The copy brings them into line and takes the whole folder as synced.
        m_Kept = m_Live;
        // What was never synced loses both its bytes and its name on the kept side. The live side
        // keeps them, so a later sync can still bring them over.
        for (const auto& [path, node] : m_Unsynced) {
            m_Kept[node].data.clear();
            m_Kept[Parent(path)].entries.erase(path.filename().string());
        }
        // The callback holds this object's address, so the object must not move while it watches.
        // The test builds it in place inside an optional.
        base::WatchFiles([this](const base::FileChange& change) { Take(change); });
    }
    ~PowerCuts() { base::WatchFiles(nullptr); }

    // Must be called after the change has been made, as a write is followed by reading the real
    // file. Changes go into m_Live; the two kinds of sync alone copy bytes or names over to
    // m_Kept.
    void Take(const base::FileChange& change) {
        using Kind = base::FileChange::Kind;
        switch (change.kind) {
            case Kind::Create:
            case Kind::MakeFolder:
                // A file that is created over a known one keeps its node, so until the next sync
                // the disk is still taken to hold its old bytes.
                if (!Find(change.path)) Add(change.path, change.kind == Kind::MakeFolder);
                break;
            case Kind::Write: m_Live[Known(change.path)].data = base::ReadFile(change.path); break;
            case Kind::Rename: {
                const int node = Known(change.path);
                // The kept names stay as they are until the folders are synced. When a file moves
                // between two folders and only the target is synced, a cut leaves it under both
                // names; when only the source is, under neither.
                m_Live[Parent(change.path)].entries.erase(change.path.filename().string());
                m_Live[Parent(change.target)].entries[change.target.filename().string()] = node;
                break;
            }
            case Kind::Remove: m_Live[Parent(change.path)].entries.erase(change.path.filename().string()); break;
            case Kind::SyncFile:
                // Find gives nothing for a path outside the data folder, so a sync there is passed
                // over and does not throw.
                if (const std::optional<int> node = Find(change.path)) m_Kept[*node].data = m_Live[*node].data;
                break;
            case Kind::SyncFolder:
                // This keeps names and no bytes. If a folder is synced before a new file in it,
                // the cut leaves that file under its name with length 0.
                if (const std::optional<int> node = Find(change.path)) m_Kept[*node].entries = m_Live[*node].entries;
                break;
        }
        m_States.push_back(Describe(0, ""));
    }

    /// What the disk would hold after a cut at each moment, each once.
    std::vector<std::string> States() const {
        // Keeps the first of equal states, so the rest stay in the order in which the update went
        // through them.
        std::vector<std::string> distinct;
        for (const std::string& state : m_States)
            if (std::find(distinct.begin(), distinct.end(), state) == distinct.end()) distinct.push_back(state);
        return distinct;
    }

    /// The names that the state holds in the data folder's files/ and tmp/, and the length of each file.
    static std::string Names(const std::string& state) {
        std::string names;
        std::istringstream lines(state);
        for (std::string kind, path; lines >> kind >> path;) {
            size_t size = 0;
            if (kind == "file") lines >> size;
            // After the length come a newline, the bytes and another newline. Skipping size + 1
            // characters passes the first newline and the bytes, and the next >> passes the last
            // one as white space. Paths are read with >> as well, so they must not contain spaces.
            lines.ignore(kind == "file" ? static_cast<std::streamsize>(size) + 1 : 1);
            if (!path.starts_with("device")) names += fmt::format("{} {}\n", path, size);
        }
        return names;
    }

    /// Puts a state in a data folder's place.
    static void Restore(const std::string& state, const fs::path& root) {
        fs::remove_all(root);
        fs::create_directories(root);
        std::istringstream lines(state);
        for (std::string kind, path; lines >> kind >> path;) {
            size_t size = 0;
            if (kind == "file") lines >> size;
            // Takes just the one newline after the length, so data that itself begins with white
            // space is read whole.
            lines.get();
            std::string data(size, '\0');
            lines.read(data.data(), static_cast<std::streamsize>(size));
            // Describe writes a folder before what it contains, so the parent is there by the time
            // a file or folder inside it is made.
            if (kind == "folder")
                fs::create_directory(root / path);
            else
                std::ofstream(root / path, std::ios::binary) << data;
        }
    }

private:
    // A file or folder, found by its index, which is the same in m_Live and m_Kept. Nodes are not
    // taken out, and children are held by index because the vectors grow and pointers would
    // dangle. A rename thus moves an entry from one map to another while the node stays.
    struct Node {
        bool folder = false;
        std::string data;
        std::map<std::string, int> entries;
    };

    void Read(const fs::path& folder, const std::function<bool(const fs::path&)>& unsynced) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const int child = Add(entry.path(), entry.is_directory());
            // The question is asked for each entry by its path below the root. The answer for a
            // folder does not carry over to what is inside, so the function has to cover the
            // contents itself.
            if (unsynced(entry.path().lexically_relative(m_Root))) m_Unsynced.emplace_back(entry.path(), child);
            if (entry.is_directory())
                Read(entry.path(), unsynced);
            else
                m_Live[child].data = base::ReadFile(entry.path());
        }
    }

    // Adds the node on both sides, so that the indexes stay equal, but the name on the live side
    // alone. The disk learns the name when the parent folder is synced.
    int Add(const fs::path& path, bool folder) {
        const int node = static_cast<int>(m_Live.size());
        m_Live.push_back({.folder = folder});
        m_Kept.push_back({.folder = folder});
        m_Live[Parent(path)].entries[path.filename().string()] = node;
        return node;
    }

    // Walks the live names from the root. The root itself comes out as ".", which is skipped and
    // leaves node 0; a path that leads out of the folder begins with ".." and gives nothing.
    std::optional<int> Find(const fs::path& path) const {
        const fs::path inside = path.lexically_normal().lexically_relative(m_Root);
        if (inside.empty() || *inside.begin() == "..") return std::nullopt;
        int node = 0;
        for (const fs::path& part : inside) {
            if (part == ".") continue;
            const auto found = m_Live[node].entries.find(part.string());
            if (found == m_Live[node].entries.end()) return std::nullopt;
            node = found->second;
        }
        return node;
    }

    // For changes that make no sense without a known file. Throwing shows a gap in what was
    // reported, where going on would record states that no disk could have.
    int Known(const fs::path& path) const {
        const std::optional<int> node = Find(path);
        if (!node) throw std::runtime_error("a change to a file that was never told of: " + path.string());
        return *node;
    }

    int Parent(const fs::path& path) const { return Known(path.lexically_normal().parent_path()); }

    // The entries are a sorted map, so equal trees give equal text, and States can compare them as
    // strings. Only names that were kept are followed: a file whose bytes were synced under a name
    // that was not does not appear.
    std::string Describe(int node, const std::string& path) const {
        std::string text;
        for (const auto& [name, child] : m_Kept[node].entries) {
            const std::string inside = path.empty() ? name : path + "/" + name;
            if (m_Kept[child].folder) {
                text += "folder " + inside + "\n" + Describe(child, inside);
            } else {
                text += fmt::format("file {} {}\n{}\n", inside, m_Kept[child].data.size(), m_Kept[child].data);
            }
        }
        return text;
    }

    fs::path m_Root;
    std::vector<Node> m_Live;
    // What a cut would leave, next to what running programs see in m_Live.
    std::vector<Node> m_Kept;
    std::vector<std::pair<fs::path, int>> m_Unsynced;
    std::vector<std::string> m_States;
};

// A kill leaves what was written, a power cut only what was synced: the update is run here, through the real install
// code, and each state that a cut could leave is launched offline, and then online.
TEST_F(InstallFaults, APowerCutAtAnyMomentOfAnUpdateLeavesOneWholeVersionAndTheNextLaunchOnlineReachesTheNewOne) {
    const TestEngine engine;
    // The same two folders that the launched program uses, so a launch finds what is installed
    // here.
    const assets::BundleCache cache{(rig.Data() / "files/cache").string(), (rig.Data() / "tmp/cache").string()};
    const AssetCacheManifest builtIn = BuiltIn();
    // BuiltIn gives an empty manifest when it finds none, and the cases that go back to the
    // package's bundles would then mean nothing.
    ASSERT_FALSE(builtIn.BundleManifests.empty());

    struct Case {
        const char* update;
        Release release;
        /// A killed run collected its bundles, and never synced them.
        bool leftByAKilledRun = false;
    };
    // Each case starts from the cache that the one before left, so their order matters. The third
    // moves the fillers, the fourth drops one of the three, and the fifth needs bundles/moved/0 to
    // have been a file.
    const Case cases[] = {
        {"a first install", {.version = "1.0.1", .fillers = 3}},
        {"a changed code bundle, and data bundles changed within their length", {.version = "1.0.2", .fillers = 3}},
        {"renamed bundles", {.version = "1.0.3", .fillers = 3, .fillerFolder = "bundles/moved"}},
        {"a removed bundle, and one reverted to the package's",
         {.version = "1.0.4", .edition = "1.0.0", .fillers = 2, .fillerFolder = "bundles/moved"}},
        {"a file that becomes a folder", {.version = "1.0.5", .fillers = 2, .fillerFolder = "bundles/moved/0"}},
        {"bundles left by a killed run", {.version = "1.0.6", .fillers = 2}, true},
    };
    AssetCacheManifest older = builtIn;
    size_t launched = 0;
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.update);
        const AssetCacheManifest latest = rig.Publish(tried.release);
        // What a player would have to download: bundles that the package does not serve and that
        // the cache does not yet hold installed.
        std::vector<BundleManifest> collected;
        for (const BundleManifest& bundle : assets::BundleOrigins(latest, builtIn).updated)
            if (cache.Find(bundle, {}) != assets::BundleCache::Holding::Installed) collected.push_back(bundle);
        // As the download leaves them: the folders that it made and the files, none of them synced.
        const auto download = [&](auto tell) {
            for (const BundleManifest& bundle : collected) {
                const fs::path file = cache.CollectedPathOf(bundle.Path);
                std::vector<fs::path> missing;
                // Climbs until a folder exists, which lists the missing ones from the deepest up.
                // The loop below goes backwards, so each parent is made, and told of, before its
                // child.
                for (fs::path up = file.parent_path(); !fs::exists(up); up = up.parent_path()) missing.push_back(up);
                for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
                    fs::create_directory(*folder);
                    tell({base::FileChange::Kind::MakeFolder, *folder});
                }
                // The temporary stream closes at the end of this statement, so the bytes are in
                // the file before the write is told and the recorder reads them back.
                std::ofstream(file, std::ios::binary) << base::ReadFile(rig.Served(bundle.Path));
                tell({base::FileChange::Kind::Create, file});
                tell({base::FileChange::Kind::Write, file});
            }
        };
        // A first launch has made the data folder's own folders, and has not synced them.
        const bool first = !fs::exists(rig.Data());
        if (first) {
            EXPECT_THAT(Launch({}, kOffline), HasSubstr("entered 1.0.0"));
        }
        // A killed run's bundles must lie there before the recorder reads the folder, which takes
        // them in as never synced. In the other cases the download comes after it and is told
        // change by change.
        if (tried.leftByAKilledRun) download([](const base::FileChange&) {});
        std::optional<PowerCuts> cuts;
        cuts.emplace(rig.Data(), [&](const fs::path& path) {
            const std::string top = path.begin()->string();
            // After the first launch this covers files and tmp themselves with all that is in
            // them. After a killed run it covers what lies inside tmp, while tmp itself counts as
            // synced.
            return (first && (top == "files" || top == "tmp")) ||
                   (tried.leftByAKilledRun && top == "tmp" && path != "tmp");
        });
        if (!tried.leftByAKilledRun) download([&](const base::FileChange& change) { cuts->Take(change); });
        // A later run's scan finds what a killed one collected, whole, and checks it no further.
        for (const BundleManifest& bundle : collected)
            ASSERT_EQ(tried.leftByAKilledRun ? cache.Find(bundle, {}) == assets::BundleCache::Holding::Collected
                                             : cache.Collect(bundle, {}),
                      true)
                << bundle.Path;
        // The recorder is still watching, so the changes that the commit and the finish report
        // each add a state to those of the download.
        ASSERT_TRUE(assets::BundleInstall(cache).Commit(latest, collected, builtIn));
        ASSERT_EQ(assets::BundleInstall(cache).Finish(), assets::BundleInstall::Outcome::Done);
        const std::vector<std::string> states = cuts->States();
        // The states are copies, so the recorder can go, and its callback with it, before any of
        // them is launched.
        cuts.reset();

        // A few at a time, each in a data folder of its own.
        constexpr size_t kAtATime = 6;
        for (size_t first = 0; first < states.size(); first += kAtATime) {
            // The last group may be smaller: 20 states make groups of 6, 6, 6 and 2.
            const size_t count = std::min(kAtATime, states.size() - first);
            std::vector<std::unique_ptr<TempFolder>> folders;
            for (size_t i = 0; i < count; ++i) {
                folders.push_back(std::make_unique<TempFolder>());
                PowerCuts::Restore(states[first + i], folders.back()->Path());
            }
            // Offline comes first, and online then runs in the same folders, so it starts from
            // whatever the offline launch made of the cut.
            for (const bool online : {false, true}) {
                std::vector<std::unique_ptr<Process>> launches;
                for (const auto& folder : folders) {
                    std::vector<std::string> command = rig.Command();
                    // The fourth word of the command is the data folder. Each launch gets the
                    // folder of its own state there, so that the group can run side by side.
                    command.at(3) = folder->Path().string();
                    // The content server is gone; the server selection, whose pauses are long, stays.
                    if (!online) command.insert(command.end(), {"--set", "updateUrl=http://127.0.0.1:1/"});
                    launches.push_back(std::make_unique<Process>(command));
                }
                for (size_t i = 0; i < count; ++i) {
                    SCOPED_TRACE(PowerCuts::Names(states[first + i]));
                    EXPECT_EQ(launches[i]->Wait(), 0) << launches[i]->Output();
                    const std::string log = launches[i]->Output();
                    if (online) {
                        // From whatever state the cut left, one launch online has to reach the new
                        // release.
                        EXPECT_EQ(WordAfter(log, "content "), tried.release.version);
                        ExpectWhole(log, {&latest}, folders[i]->Path());
                    } else {
                        ExpectWhole(log, {&older, &latest}, folders[i]->Path());
                    }
                }
            }
            launched += count;
        }
        // The update was finished in the rig's own folder as well, so this release is what the
        // next case begins with.
        older = latest;
    }
    // With six cases this asks for more than 18 launched states. Without it the test would also
    // pass if hardly a change had been recorded.
    EXPECT_GT(launched, std::size(cases) * 3);
}

}  // namespace
}  // namespace adit::test
