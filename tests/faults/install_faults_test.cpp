#include <fstream>
#include <random>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "assets/update/bundle_cache.h"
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
const std::vector<std::string> kQuitOnceCommitted = {"env", "QUIT_ONCE_COMMITTED=1"};

/// Bytes that do not compress, so that the middle of the bundle that holds them is in them.
std::string Noise(size_t size, const std::string& seed) {
    std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(seed)));
    std::string noise(size, ' ');
    for (char& byte : noise) byte = static_cast<char>('a' + random() % 26);
    return noise;
}

/// A flash cell that flips: the length stays.
void FlipMiddle(const fs::path& file) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    const auto middle = static_cast<std::streamoff>(fs::file_size(file) / 2);
    std::string bytes(8, '\0');
    stream.seekg(middle).read(bytes.data(), 8);
    for (char& byte : bytes) byte = static_cast<char>(~byte);
    stream.seekp(middle).write(bytes.data(), 8);
}

const BundleManifest& Named(const AssetCacheManifest& manifest, std::string_view name) {
    return *std::find_if(manifest.BundleManifests.begin(), manifest.BundleManifests.end(),
                         [&](const BundleManifest& bundle) { return bundle.Name == name; });
}

struct InstallFaults : testing::Test {
    std::string Launch(const std::vector<std::string>& before = {}, const std::vector<std::string>& after = {}) {
        return rig.Launch(before, after);
    }

    static bool IsUpdated(const BundleManifest& bundle) {
        return bundle.Name == "bundles/lua/code" || bundle.Name == "bundles/heavy" ||
               bundle.Name.starts_with("bundles/filler") || bundle.Name.starts_with("bundles/moved");
    }

    /// The launch entered the content that it loaded, and that content was whole: the package's, or the installed
    /// one with all of its files.
    void ExpectWhole(const std::string& log, const std::vector<const AssetCacheManifest*>& versions) {
        const std::string entered = WordAfter(log, "entered ");
        EXPECT_EQ(entered, WordAfter(log, "content ")) << log;
        if (entered == "1.0.0") return;
        EXPECT_EQ(entered, rig.PersistedVersion()) << log;
        for (const AssetCacheManifest* manifest : versions)
            if (manifest->Version.Value == entered) ExpectInstalled(*manifest);
    }

    /// The cache holds the manifest and the manifest's own files, and nothing else.
    void ExpectInstalled(const AssetCacheManifest& manifest) {
        EXPECT_EQ(rig.PersistedVersion(), manifest.Version.Value);
        std::set<std::string> expected{Utilities::LocalManifestFileName()};
        for (const BundleManifest& bundle : manifest.BundleManifests) {
            if (!IsUpdated(bundle)) continue;
            expected.insert(bundle.Path);
            EXPECT_TRUE(rig.HasPersisted(bundle)) << bundle.Path;
        }
        std::set<std::string> held;
        for (const auto& entry : fs::recursive_directory_iterator(rig.Persisted("")))
            if (!entry.is_directory()) held.insert(entry.path().lexically_relative(rig.Persisted("")).string());
        EXPECT_EQ(held, expected);
    }

    /// Publishes the release and commits its install, which no launch has finished yet. Gives its manifest.
    AssetCacheManifest Commit(const Release& release) {
        const AssetCacheManifest manifest = rig.Publish(release);
        EXPECT_THAT(Launch(kQuitOnceCommitted), HasSubstr("committed"));
        EXPECT_TRUE(exists(rig.Persisted(Utilities::LocalManifestFileName() + ".install")));
        return manifest;
    }

    UpdateRig rig{kUnattended + kScript + kMayQuitOnceCommitted};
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
        const int fetched = rig.server.Count(bundle.Path);
        const int bundles = rig.server.Count("/bundles/");
        const std::string mended = Launch();
        EXPECT_THAT(mended, HasSubstr("[error] the installed bundle " + name + " is damaged"));
        EXPECT_THAT(mended, ContainsRegex("entered 1.0.1\n(.|\n)*$"));
        EXPECT_EQ(rig.server.Count(bundle.Path) - fetched, 1);
        EXPECT_EQ(rig.server.Count("/bundles/") - bundles, 1);
        ExpectWhole(mended, {&latest});

        FlipMiddle(rig.Persisted(bundle.Path));
        const std::string offline = Launch({}, kOffline);
        EXPECT_THAT(offline, HasSubstr("[error] the installed bundle " + name + " is damaged"));
        EXPECT_THAT(offline, ContainsRegex("booted 1.0.0\n(.|\n)*asked RequestLatestVersion(.|\n)*entered 1.0.0"));
        ExpectWhole(offline, {&latest});
        ExpectWhole(Launch(), {&latest});
        EXPECT_THAT(Launch(), HasSubstr("read heavy"));
    }

    // The server has moved on, and serves another file at that path: the update brings its version whole.
    const AssetCacheManifest next = rig.Publish({.version = "1.0.2", .fillers = 4});
    FlipMiddle(rig.Persisted(Named(latest, "bundles/lua/code").Path));
    const std::string updated = Launch();
    EXPECT_THAT(updated, ContainsRegex("booted 1.0.0(.|\n)*entered 1.0.2"));
    ExpectWhole(updated, {&next});
}

TEST_F(InstallFaults, ABundleThatHasItsHashAndDoesNotServeIsAFailedDownloadPacedAndAsked) {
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
        if (tried.release.fillers) {
            BundleManifest& filler = manifest.BundleManifests.back();
            base::WriteFileAtomically(consenting.Served(filler.Path), "22 bytes of plain text");
            filler.Length = 22;
            filler.Hash =
                Utilities::GetAssetBundleHash(consenting.Served(filler.Path), filler.Path, TestEngine::kBundleSalt);
            consenting.PublishManifest("1.0.1", manifest.ToJson());
        }
        const int versions = consenting.server.Count("/version");
        Process adit(consenting.Command());
        EXPECT_EQ(adit.Wait(), 0);
        const std::string log = adit.Output();
        EXPECT_THAT(log, ContainsRegex(tried.refused));
        const std::vector<double> asked = TimesOf(log, "asked Hotfixing");
        EXPECT_EQ(asked.size(), 3u) << log;
        ExpectPacedByPausesThatGrow(asked, log);
        EXPECT_EQ(consenting.server.Count("/version") - versions, 3);
        EXPECT_EQ(consenting.PersistedVersion(), "");
    }
}

TEST_F(InstallFaults, AnInstallLeavesOnlyWhatItsManifestNamesWhereverItsPathsWentAndSaysWhatCame) {
    AssetCacheManifest installed = rig.Publish({.version = "1.0.0"});
    // A file becomes a folder, the folder a file again, and the bundles move.
    const std::pair<const char*, const char*> releases[] = {{"1.0.1", "bundles/filler"},
                                                            {"1.0.2", "bundles/filler/0"},
                                                            {"1.0.3", "bundles/moved"},
                                                            {"1.0.4", "bundles/filler"}};
    for (const auto& [version, folder] : releases) {
        SCOPED_TRACE(version);
        const AssetCacheManifest latest = rig.Publish({.version = version, .fillers = 3, .fillerFolder = folder});
        if (std::string_view(version) == "1.0.3") base::WriteFileAtomically(rig.Persisted("stray"), "left by anyone");
        size_t count = 0;
        int64_t bytes = 0;
        for (const BundleManifest& bundle : latest.BundleManifests) {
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
        installed = latest;
    }
}

TEST_F(InstallFaults, ACommittedInstallIsFinishedByRenamesAloneOnAFullDiskAndAfterAKillAtAnyMoment) {
    const AssetCacheManifest older = rig.Publish({.version = "1.0.1", .fillers = 6, .fillerSize = 200'000});
    ExpectWhole(Launch(), {&older});
    const AssetCacheManifest latest = Commit({.version = "1.0.2", .fillers = 6, .fillerSize = 200'000});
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
    for (int round = 0; round < (IsLongRun() ? 60 : 6) && !HasFailure(); ++round) {
        SCOPED_TRACE(kills.Next());

        ExpectWhole(Launch({}, kOffline), {&older, &latest});
        const std::string next = Launch();
        EXPECT_EQ(WordAfter(next, "entered "), "1.0.2");
        ExpectWhole(next, {&latest});
    }
}

TEST_F(InstallFaults, ADamagedListIsABegunInstallWhoseMovedFilesAreDamagedAndOneThatCannotBeReadStopsTheLaunch) {
    const AssetCacheManifest older = rig.Publish({.version = "1.0.1", .fillers = 4});
    ExpectWhole(Launch(), {&older});
    const fs::path list = rig.Persisted(Utilities::LocalManifestFileName() + ".install");
    const TempFolder installed;
    fs::copy(rig.Data(), installed.Path(), fs::copy_options::recursive);
    const AssetCacheManifest latest = Commit({.version = "1.0.2", .fillers = 4});
    const TempFolder committed;
    fs::copy(rig.Data(), committed.Path(), fs::copy_options::recursive);

    for (const char* damage : {"cut", "flipped"}) {
        SCOPED_TRACE(damage);
        fs::remove_all(rig.Data());
        fs::copy(committed.Path(), rig.Data(), fs::copy_options::recursive);
        // Half of the moves were made before the list was damaged.
        const auto moves = nlohmann::json::parse(base::ReadFile(list).substr(0, base::ReadFile(list).find('\n')))
                               .at("moves")
                               .get<std::vector<std::pair<std::string, std::string>>>();
        for (size_t i = 0; i < moves.size() / 2; ++i) fs::rename(moves[i].first, moves[i].second);
        if (std::string_view(damage) == "cut")
            fs::resize_file(list, fs::file_size(list) / 2);
        else
            FlipMiddle(list);

        const std::string offline = Launch({}, kOffline);
        EXPECT_THAT(offline, HasSubstr("fails its check, so what is installed is checked by its hashes"));
        EXPECT_THAT(offline, HasSubstr("[error] the installed bundle bundles/lua/code is damaged"));
        EXPECT_THAT(offline, HasSubstr("entered 1.0.0"));
        ExpectWhole(offline, {&older});
        ExpectWhole(Launch(), {&latest});
    }

    // A list that cannot be read now may be read later, and is not dropped for that.
    fs::remove_all(rig.Data());
    fs::copy(committed.Path(), rig.Data(), fs::copy_options::recursive);
    fs::remove(list);
    fs::create_directories(list / "unreadable");
    Process stopped(rig.Command());
    EXPECT_EQ(stopped.Wait(), 1);
    EXPECT_THAT(stopped.Output(), HasSubstr("cannot read " + list.string() + ": Is a directory"));
    EXPECT_THAT(stopped.Output(), Not(HasSubstr("booted")));
    EXPECT_TRUE(fs::is_directory(list / "unreadable"));
}

TEST_F(InstallFaults, TheTemporaryFolderIsTheHostsOwnAndWhatIsInTheWayThereIsRemoved) {
    const AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 4});
    const std::string partial = "tmp/cache/" + latest.BundleManifests.back().Path;
    struct Case {
        const char* obstacle;
        const char* content;
        bool partial;
    };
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
        EXPECT_FALSE(fs::exists(rig.Data() / "tmp/cache"));
        std::vector<std::string> ranges;
        for (const ContentServer::Request& request : rig.server.Requests())
            if (ranges.size() < rig.server.Requests().size() - asked && request.target.ends_with(partial.substr(10)))
                ranges.push_back(request.headers.contains("Range") ? request.headers.at("Range") : "");
        if (tried.partial) {
            EXPECT_THAT(ranges, testing::Contains("bytes=1000-"));
        }
    }
}

TEST_F(InstallFaults, AManifestCannotNameTheFilesThatTheCacheKeepsForItselfNorAFileInsideAnother) {
    const std::string manifest = Utilities::LocalManifestFileName();
    std::string upper = manifest;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char letter) { return std::toupper(letter); });
    const std::string own = "names a file that the cache keeps for itself";
    const std::pair<std::string, std::string> cases[] = {
        {manifest, own}, {manifest + ".install", own},      {manifest + ".staged/manifest", own},
        {upper, own},    {"bundles/filler/0.writing", own}, {"bundles/lua/code.zip/inner", "as the folder of"}};
    for (const auto& [path, refusal] : cases) {
        SCOPED_TRACE(path);
        fs::remove_all(rig.Data());
        AssetCacheManifest latest = rig.Publish({.version = "1.0.1", .fillers = 1});
        latest.BundleManifests.back().Path = path;
        rig.PublishManifest("1.0.1", latest.ToJson());
        const std::string log = Launch();
        EXPECT_THAT(log, ContainsRegex("asked RequestHotfixManifest: [^\n]*" + refusal + "(.|\n)*entered 1.0.0"));
        EXPECT_EQ(rig.PersistedVersion(), "");
        EXPECT_FALSE(fs::exists(rig.Persisted(path)));
    }
}

// The syncs are what the tests of the real program cannot see: a kill leaves what was written, a power cut only what
// was synced.
TEST(InstallSyncs, PutTheStagedFilesAndTheirFoldersOnTheDiskBeforeTheListAndEachRenamedFolderAfterIt) {
    const TempFolder folder;
    const assets::BundleCache cache{(folder / "cache").string(), (folder / "tmp").string()};
    const BundleManifest deep{.Name = "bundles/a/b", .Path = "bundles/a/b", .Hash = "b"};
    const BundleManifest flat{.Name = "bundles/c", .Path = "bundles/c", .Hash = "c"};
    AssetCacheManifest manifest;
    manifest.Version = assets::AssetVersion("1.0.1");
    manifest.BundleManifests = {deep, flat};
    folder.Write("tmp/bundles/a/b", "b");
    folder.Write("tmp/bundles/c", "c");
    fs::create_directories(folder / "cache");

    std::vector<std::string> syncs;
    base::WatchSyncs([&](const fs::path& path, bool isFolder) {
        syncs.push_back((isFolder ? "folder " : "file ") + path.lexically_relative(folder.Path()).string());
    });
    const auto position = [&](const std::string& sync) {
        const auto found = std::find(syncs.begin(), syncs.end(), sync);
        EXPECT_NE(found, syncs.end()) << sync << " in " << testing::PrintToString(syncs);
        return found - syncs.begin();
    };
    ASSERT_TRUE(cache.Install(manifest, {deep, flat}, {}));
    const std::string list = "cache/" + Utilities::LocalManifestFileName() + ".install";
    const auto listWritten = position("file " + list + ".writing");
    for (const char* before : {"folder tmp/bundles/a", "folder tmp/bundles", "folder cache/bundles/a",
                               "folder cache/bundles", "folder cache"})
        EXPECT_LT(position(before), listWritten) << before;
    EXPECT_EQ(syncs.back(), "folder cache");

    syncs.clear();
    EXPECT_EQ(cache.FinishInstall(), assets::BundleCache::Finish::Done);
    base::WatchSyncs(nullptr);
    // Each folder that a rename touched, before the list goes and the cache folder is synced for that.
    for (const char* after :
         {"folder tmp/bundles/a", "folder tmp/bundles", "folder cache/bundles/a", "folder cache/bundles"})
        EXPECT_LT(position(after), static_cast<long>(syncs.size()) - 1) << after;
    EXPECT_EQ(syncs.back(), "folder cache");
}

}  // namespace
}  // namespace adit::test
