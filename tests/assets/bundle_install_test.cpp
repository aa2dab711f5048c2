/*
 * Tests how an install of downloaded bundles survives being interrupted. Commit records the moves
 * from tmp to cache in a list beside the manifest, and Finish carries them out, puts the new
 * manifest in place and clears away what is no longer needed. The state lives on disk, so the
 * tests play a crash or a bad list by changing files between the two calls. Drop gives up a list
 * that cannot be finished.
 */
#include "assets/update/bundle_install.h"

#include <gmock/gmock.h>

#include "assets/update/install_list.h"
#include "assets/utilities.h"
#include "base/error.h"
#include "base/file.h"
#include "support/temp_folder.h"
#include "support/test_engine.h"

namespace adit::assets {
namespace {

namespace fs = std::filesystem;

// The order of the members matters: the records are hashed from files written to the folder, and
// both manifests are built from the records.
struct Install : testing::Test {
    static AssetCacheManifest Manifest(const std::string& version, std::vector<BundleManifest> bundles) {
        AssetCacheManifest manifest;
        manifest.Version = AssetVersion(version);
        manifest.BundleManifests = std::move(bundles);
        return manifest;
    }

    // A missing file reads as "(none)", so it cannot be mistaken for an empty one.
    std::string Cached(const std::string& path) const {
        return fs::exists(folder / "cache" / path) ? base::ReadFile(folder / "cache" / path) : "(none)";
    }

    /// A record of the bundle that holds the text, whose hash a finish checks.
    BundleManifest Record(const std::string& path, const std::string& content) const {
        // Kept apart from cache and tmp, so an install does not take it for one of its own files.
        // A test must put the same text into tmp for the hash to match.
        const std::string file = folder.Write("records/" + path, content);
        return {.Name = path,
                .Path = path,
                .Hash = Utilities::GetAssetBundleHash(file, path, test::TestEngine::kBundleSalt)};
    }

    test::TestEngine engine;
    const test::TempFolder folder;
    const BundleInstall install{BundleCache{(folder / "cache").string(), (folder / "tmp").string()}};
    const std::string manifestPath = Utilities::LocalManifestFileName();
    const BundleManifest a = Record("bundles/a", "new a");
    const BundleManifest b = Record("bundles/b", "new b");
    // Part of both manifests and never moved, so its made-up hash does not get in the way.
    const BundleManifest packaged{.Name = "bundles/p", .Path = "bundles/p", .Hash = "p"};
    const AssetCacheManifest builtIn = Manifest("1.0.0", {packaged});
    const AssetCacheManifest next = Manifest("1.0.1", {a, b, packaged});
};

TEST_F(Install, ThatWasCutOffAfterAnyMoveIsFinishedWholeAndOnlyOnce) {
    for (size_t movedBefore = 0; movedBefore <= 2; ++movedBefore) {
        SCOPED_TRACE(movedBefore);
        // Each round starts from an empty folder. The records go too, but their hashes are already
        // computed.
        fs::remove_all(folder.Path());
        folder.Write("cache/" + manifestPath, "the old manifest");
        folder.Write("cache/bundles/a", "old a");
        folder.Write("cache/bundles/p", "hides the packaged one");
        folder.Write("tmp/bundles/a", "new a");
        folder.Write("tmp/bundles/b", "new b");
        folder.Write("tmp/bundles/c", "begun for a later version");

        // True means that moves are pending. Until Finish the cache keeps its old content, as the
        // checks below show.
        EXPECT_TRUE(install.Commit(next, {a, b}, builtIn));
        EXPECT_EQ(install.BegunManifest()->Version.Value, "1.0.1");
        EXPECT_EQ(Cached(manifestPath), "the old manifest");
        EXPECT_EQ(Cached("bundles/a"), "old a");

        // The process died here, after this many moves.
        const std::string moved[] = {a.Path, b.Path};
        // After one move, for example, a is in the cache and gone from tmp, while b still waits.
        // Finish has to take the missing source for a move already made.
        for (size_t i = 0; i < movedBefore; ++i) fs::rename(folder / "tmp" / moved[i], folder / "cache" / moved[i]);
        install.Finish();
        EXPECT_EQ(Cached("bundles/a"), "new a");
        EXPECT_EQ(Cached("bundles/b"), "new b");
        // The application carries this bundle itself, so a cached copy, which would hide it, is
        // removed.
        EXPECT_EQ(Cached("bundles/p"), "(none)");
        EXPECT_EQ(Cached(manifestPath), next.ToJson());
        EXPECT_FALSE(install.IsBegun());
        EXPECT_FALSE(fs::exists(folder / "tmp"));

        // The list is gone by now, so a second call must not touch a file that was changed
        // afterwards.
        folder.Write("cache/bundles/a", "changed since");
        install.Finish();
        EXPECT_EQ(Cached("bundles/a"), "changed since");
    }
}

TEST_F(Install, WithNothingToMoveIsDoneAtOnceAndWhatCannotBeDoneChangesNothing) {
    // With no moves there is nothing a crash could cut in half, so the manifest is written
    // directly and no list is left.
    EXPECT_FALSE(install.Commit(builtIn, {}, builtIn));
    EXPECT_EQ(Cached(manifestPath), builtIn.ToJson());
    EXPECT_FALSE(install.IsBegun());

    // Where the manifest cannot go, nothing is begun.
    fs::remove(folder / "cache" / manifestPath);
    // A folder that is not empty cannot be replaced by a rename, so the manifest has no way to its
    // place.
    fs::create_directories(folder / "cache" / manifestPath / "occupied");
    folder.Write("tmp/bundles/a", "new a");
    EXPECT_THROW(install.Commit(next, {a}, builtIn), base::Error);
    EXPECT_FALSE(install.IsBegun());
    EXPECT_EQ(Cached("bundles/a"), "(none)");
}

TEST_F(Install, ThatFailsItsCheckIsTornAndWhatIsInstalledStays) {
    folder.Write("cache/" + manifestPath, "the old manifest");
    // Plays a list that was cut off while being written.
    folder.Write("cache/" + manifestPath + ".install", "{\"manifest\": ");
    EXPECT_EQ(install.Finish(), BundleInstall::Outcome::Torn);
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr("fails its check")));
    EXPECT_EQ(install.BegunManifest(), std::nullopt);
    // Giving up the list leaves the installed manifest as it was.
    install.Drop();
    EXPECT_FALSE(install.IsBegun());
    EXPECT_EQ(Cached(manifestPath), "the old manifest");
}

// The disk fails the sync that would make the list durable: the install is reported as failed, and the list goes.
TEST_F(Install, ReportedAsFailedIsNeverFinishedLater) {
    folder.Write("cache/" + manifestPath, "the old manifest");
    folder.Write("tmp/bundles/a", "new a");
    bool listRenamed = false;
    bool failed = false;
    base::WatchFiles([&](const base::FileChange& change) {
        using Kind = base::FileChange::Kind;
        // The failure is armed only once the list has its final name, so it hits the sync that
        // follows that rename. The second flag limits it to one, so that syncs made while taking
        // the list back can succeed.
        if (change.kind == Kind::Rename && change.target.string().ends_with(".install")) listRenamed = true;
        if (listRenamed && !failed && change.kind == Kind::SyncFolder) {
            failed = true;
            throw base::FileError("sync", change.path, EIO);
        }
    });
    EXPECT_THROW(install.Commit(next, {a}, builtIn), base::FileError);
    base::WatchFiles(nullptr);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(install.IsBegun());
    // Had the list stayed behind, this call would install what the caller was told had failed.
    EXPECT_EQ(install.Finish(), BundleInstall::Outcome::None);
    EXPECT_EQ(Cached(manifestPath), "the old manifest");
}

TEST_F(Install, ThatCannotClearAwayWhatItsManifestDoesNotNameIsDoneAllTheSame) {
    folder.Write("cache/stray", "left by anyone");
    folder.Write("tmp/bundles/a", "new a");
    ASSERT_TRUE(install.Commit(next, {a}, builtIn));
    // Set after the commit, so that only Finish meets the failing removal.
    base::WatchFiles([&](const base::FileChange& change) {
        if (change.kind == base::FileChange::Kind::Remove && change.path.filename() == "stray")
            throw base::FileError("remove", change.path, EPERM);
    });
    // The bundles and the manifest are in place, so a leftover file is logged but does not undo
    // the result.
    EXPECT_EQ(install.Finish(), BundleInstall::Outcome::Done);
    base::WatchFiles(nullptr);
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr("cannot clear")));
    EXPECT_EQ(Cached(manifestPath), next.ToJson());
    EXPECT_EQ(Cached("bundles/a"), "new a");
    EXPECT_FALSE(install.IsBegun());
}

// A list of an earlier build may name a file that no rename can make.
TEST_F(Install, WithAMoveThatCanNeverBeMadeIsTornAndLeavesTheManifestAsItWas) {
    folder.Write("cache/" + manifestPath, "the old manifest");
    folder.Write("cache/" + manifestPath + ".staged/manifest", next.ToJson());
    folder.Write("tmp/bundles/a", "new a");
    // Written by hand so as to hold a move whose target name has 300 characters, more than common
    // file systems take. Repeating it can never help, so the outcome is Torn and not an error to
    // try again.
    const InstallList list{.manifest = next.ToJson(),
                           .moves = {{.from = "tmp/bundles/a", .to = "cache/bundles/" + std::string(300, 'n')}},
                           .kept = {a.Path}};
    folder.Write("cache/" + manifestPath + ".install", list.ToText());
    EXPECT_EQ(install.Finish(), BundleInstall::Outcome::Torn);
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr("File name too long")));
    // The new manifest must not go in when a move has failed, or it would name a bundle that is
    // not there.
    EXPECT_EQ(Cached(manifestPath), "the old manifest");
    install.Drop();
    EXPECT_FALSE(install.IsBegun());
}

}  // namespace
}  // namespace adit::assets
