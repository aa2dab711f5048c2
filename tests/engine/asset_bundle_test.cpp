/*
 * Writes small zip bundles into the streaming-assets folder and loads them back, at once or
 * through requests. The tests cover lookup by name, the lifetime of assets, replaced files, busy
 * workers, the folder limit and damaged archives. The fixture has one path for its bundle, so each
 * Write replaces the file of the one before.
 */
#include "engine/asset_bundle.h"

#include <latch>

#include <gmock/gmock.h>

#include "base/file.h"
#include "engine/workers.h"
#include "pack/bundle_writer.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string TextOf(const Handle<Object>& asset) {
    return asset.As<TextAsset>()->Content();
}

class Bundles : public testing::Test {
protected:
    // Fills in only the converted bytes of each entry and returns the path, so that a call can
    // stand where a path is wanted.
    std::filesystem::path Write(const std::map<std::string, std::string>& files) {
        pack::BundleEntries entries;
        for (const auto& [name, bytes] : files) entries[name].converted = bytes;
        pack::WriteBundle(m_Path, entries);
        return m_Path;
    }

    // Has to come before m_Path, whose initialiser asks the engine for the folder.
    test::TestEngine m_Engine;
    const std::filesystem::path m_Path = m_Engine.App().StreamingAssetsPath() / "b.zip";
};

TEST_F(Bundles, AssetsLoadByPathInAnyCaseAndGoWithTheirBundle) {
    const std::string large(1'000'000, 'x');
    const auto bundle = AssetBundle::LoadFromFile(Write({{"Z.txt", large}, {"a/e.txt", ""}, {"dir/", ""}}));
    // Names come back in lower case and sorted, without the folder entry.
    EXPECT_THAT(bundle->AssetNames(), ElementsAre("a/e.txt", "z.txt"));
    EXPECT_FALSE(bundle->IsStreamedSceneBundle());

    AssetRequest request = bundle->LoadAsync("z.TXT");
    m_Engine.RunUntil([&] { return !request.KeepWaiting(); });
    const Handle<Object> asset = request.Take();
    EXPECT_TRUE(TextOf(asset) == large);
    // The asset is loaded once: asking again, in other letters, gives the same object.
    EXPECT_EQ(bundle->Load("Z.txt"), asset);
    EXPECT_FALSE(bundle->LoadAsync("nothing.txt").Take());

    AssetRequest late = bundle->LoadAsync("a/e.txt");
    // The request is still open when its bundle goes. It must then yield nothing, just as the
    // asset already loaded is destroyed.
    DestroyImmediate(bundle);
    EXPECT_FALSE(asset);
    EXPECT_FALSE(late.Take());
}

TEST_F(Bundles, AnOpenBundleKeepsItsContentWhenTheFileIsReplaced) {
    const auto bundle = AssetBundle::LoadFromFile(Write({{"a.txt", "old"}}));
    Write({{"a.txt", "quite new"}});
    // The first read of the entry happens after the replacement, so it cannot come from an asset
    // loaded earlier.
    EXPECT_EQ(TextOf(bundle->Load("a.txt")), "old");
}

TEST_F(Bundles, TakingAResultNeverWaitsBehindOtherJobs) {
    // Shared with the jobs, because a worker may still be inside wait() when the test has
    // returned.
    const auto gate = std::make_shared<std::latch>(1);
    for (int i = 0; i < 32; ++i) Workers::Instance().Post([gate] { gate->wait(); });

    BundleRequest request = BundleRequest::FromFile(Write({{"a.txt", "a"}}));
    EXPECT_TRUE(request.KeepWaiting());
    // The gate opens only afterwards, so a Take that waited for the blocked workers would hang
    // here.
    EXPECT_EQ(TextOf(request.Take()->LoadAsync("a.txt").Take()), "a");
    gate->count_down();
}

TEST_F(Bundles, TheBundleWebRequestReadsOnlyBelowTheStreamingAssets) {
    EXPECT_TRUE(BundleRequest::FromPackage(Write({})).Take());

    // The path begins with the allowed folder and climbs out of it by "..", so comparing
    // beginnings would not be enough. FromFile opens the copy, which shows that only its place is
    // refused.
    const std::filesystem::path outside = m_Path.parent_path() / "../outside.zip";
    std::filesystem::copy(m_Path, outside);
    EXPECT_TRUE(BundleRequest::FromFile(outside).Take());
    EXPECT_FALSE(BundleRequest::FromPackage(outside).Take());
    EXPECT_THAT(m_Engine.TakeErrors(), ElementsAre(HasSubstr("not below the streaming-assets folder")));
}

TEST_F(Bundles, ADamagedFileEndsInALoggedFailure) {
    const std::string whole = base::ReadFile(Write({{"a.txt", std::string(5000, 'a')}}));
    // The signature of a zip central directory entry. From there the compression method is at
    // offset 10, the checksum at 16 and the unpacked size at 24.
    const size_t directory = whole.find("PK\x01\x02");
    const auto patched = [&](size_t at, std::string_view bytes) {
        return std::string(whole).replace(at, bytes.size(), bytes);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 9)},
        {"too many entries claimed", patched(whole.size() - 14, "\xFE\xFF\xFE\xFF")},
        {"wrong sum", patched(directory + 16, "sum!")},
        {"4 GB claimed", patched(directory + 24, "\xF0\xFF\xFF\xFF")},
        {"less claimed than there is", patched(directory + 24, std::string("\x10\0\0\0", 4))},
        {"another compression", patched(directory + 10, "\x0C")},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        base::WriteFileAtomically(m_Path, bytes);
        const auto bundle = BundleRequest::FromFile(m_Path).Take();
        // Damage may show on opening or only on reading. Either way no asset results, and exactly
        // one error names the file.
        EXPECT_FALSE(bundle && bundle->LoadAsync("a.txt").Take());
        EXPECT_THAT(m_Engine.TakeErrors(), ElementsAre(HasSubstr("b.zip")));
    }
}

}  // namespace
}  // namespace adit::engine
