/*
 * Runs the asset service against small packed games and checks what its clients see: handles,
 * callbacks, loaded bundles and logged errors. A test prepares its content first, because the
 * service starts from it when TestAssets is built, and then sends requests through an
 * AssetTerminal to the one shared AssetScheduler. Loading is moved on by Step and RunUntil, so a
 * check made before either of them shows what a call did at once. TakeErrors hands over the errors
 * logged since it was last called, so an exact list also proves that nothing else was logged. The
 * later tests add a data folder whose manifest and bundles compete with the built-in ones.
 */
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "engine/asset_bundle.h"
#include "support/packing.h"

namespace adit::assets {
namespace {

using engine::AssetBundle;
using engine::TextAsset;
using test::Packed;
using test::TestAssets;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

// Each entry serves a case: shop needs common, so loading Price pulls in two bundles; Broken names
// a component type that does not exist, so its bundle opens but the asset fails; mine holds
// nothing but a scene. The price is a parameter so that a test can tell from the text which build
// an asset came from.
test::Sources Shop(const std::string& price = "1") {
    return {
        {"bundles/common/Coin.txt", "coin"},
        {"bundles/shop/bundle.json", R"({"dependencies": ["bundles/common"]})"},
        {"bundles/shop/Price.txt", price},
        {"bundles/shop/Panel.template.json", R"({"name": "Panel"})"},
        {"bundles/shop/Broken.template.json", R"({"components": [{"type": "Nonsense"}]})"},
        {"bundles/mine/Mine.scene.json", R"({"objects": []})"},
    };
}

// Takes the content by value, so the caller's copy keeps its manifest. The change goes through a
// parse and a new serialisation, which means the service later reads it as it would any manifest.
// The content must already have a built-in manifest, or the lookup throws.
test::Content WithManifest(test::Content content, const std::function<void(AssetCacheManifest&)>& change) {
    std::string& json = content.files.at(test::BuiltInManifestPath());
    AssetCacheManifest manifest = AssetCacheManifest::Deserialize(json);
    change(manifest);
    json = manifest.ToJson();
    return content;
}

// The name must be in the manifest, as the result of the search is dereferenced unchecked. The
// reference points into the vector and lasts only until BundleManifests grows.
BundleManifest& RecordOf(AssetCacheManifest& manifest, std::string_view name) {
    return *std::find_if(manifest.BundleManifests.begin(), manifest.BundleManifests.end(),
                         [&](const BundleManifest& bundle) { return bundle.Name == name; });
}

/// Without the config bundle, which is always there.
std::vector<std::string> LoadedBundles() {
    std::vector<std::string> names;
    for (const auto& bundle : AssetBundle::AllLoaded()) names.push_back(bundle->Name());
    std::erase(names, "bundles/lua/config");
    return names;
}

AssetScheduler& Service() {
    return AssetScheduler::Instance();
}

// Only for tests in which Price can be loaded, since the result is used without a null check.
std::string Price() {
    return AssetTerminal().RequestAssetSync<TextAsset>("Price")->Content();
}

TEST(AssetService, AnAssetLoadsAfterItsBundleAndThatAfterItsDependencies) {
    TestAssets game(Packed(Shop()));
    AssetTerminal terminal;
    std::vector<std::string> calls;
    const auto note = [&](const char* what) {
        return [&calls, what](const AssetHandlePtr& handle) {
            calls.push_back(what + handle->GetAsset<TextAsset>()->Content());
        };
    };

    // The packed name is "Price": case does not count, so both spellings reach one handle, and
    // each request still gets its own callback, run in the order of the requests.
    const AssetHandlePtr handle = terminal.RequestAssetAsync("PRICE", "", note("first "));
    EXPECT_EQ(terminal.RequestAssetAsync("price", "", note("second ")), handle);
    game.RunUntil([&] { return !handle->KeepWaiting(); });
    EXPECT_THAT(calls, ElementsAre("first 1", "second 1"));
    // The order matters here: common is opened before shop, which depends on it.
    EXPECT_THAT(LoadedBundles(), ElementsAre("bundles/common", "bundles/shop"));
    // The asset is a text, so asking for it as another type gives null and not a wrong cast.
    EXPECT_FALSE(handle->GetAsset<engine::SceneObject>());

    // The handle is already complete, so the callback runs inside the request, before any further
    // step.
    terminal.RequestAssetAsync("Price", "", note("at once "));
    EXPECT_EQ(calls.back(), "at once 1");
}

TEST(AssetService, ASynchronousRequestFinishesALoadThatIsUnderWay) {
    TestAssets game(Packed(Shop()));
    AssetTerminal terminal;
    const AssetHandlePtr handle = terminal.RequestAssetAsync("Panel");
    EXPECT_EQ(terminal.RequestAssetSync("Panel")->Name(), "Panel");
    // No step has run since the asynchronous request, so it was the synchronous one that completed
    // the shared handle.
    EXPECT_TRUE(handle->IsCompleted());
    // Gives the overtaken load a chance to go on; it must not open either bundle a second time.
    game.Step(2);
    EXPECT_THAT(LoadedBundles(), ElementsAre("bundles/common", "bundles/shop"));
}

TEST(AssetService, EachCollectionFreesOneLevelOfWhatNobodyHolds) {
    TestAssets game(Packed(Shop()));
    AssetTerminal first;
    AssetTerminal second;
    // The first terminal asks for Price twice, yet its single release below is enough to let go of
    // both requests.
    const auto asset = first.RequestAssetSync<TextAsset>("Price");
    const AssetHandlePtr handle = first.RequestAssetAsync("Price");
    second.RequestAssetAsync("Price");
    // Coin was never requested by this terminal, so releasing it must change nothing.
    second.ReleaseAsset("Coin");

    first.ReleaseAsset(handle);
    Service().GarbageCollection();
    // The second terminal still holds Price, so the collection leaves it alone.
    EXPECT_TRUE(handle->IsCompleted());

    second.Close();
    Service().GarbageCollection();
    // Three levels hang on one another: Price, then shop, then common. A level becomes free only
    // when the one above it is gone, so the first collection disposes the handle, the second
    // unloads shop and the third unloads common.
    EXPECT_TRUE(handle->IsDisposed());
    // The object belongs to the bundle and not to the handle, so it survives until shop is
    // unloaded by the next collection.
    EXPECT_TRUE(asset);
    Service().GarbageCollection();
    EXPECT_FALSE(asset);
    EXPECT_THAT(LoadedBundles(), ElementsAre("bundles/common"));
    Service().GarbageCollection();
    EXPECT_THAT(LoadedBundles(), ElementsAre());
    // After everything was freed, a new request loads the whole chain again.
    EXPECT_EQ(Price(), "1");
}

TEST(AssetService, WhatCannotBeServedEndsFaultedWithItsReason) {
    test::Content content = Packed(Shop());
    content.files[test::BuiltInBundlePath("bundles/common")] = "not a bundle";
    TestAssets game(content);
    AssetTerminal terminal;
    // Waits for the end of the load, whether it completes or faults, so that the caller can check
    // either outcome.
    const auto load = [&](const char* name, const char* variant = "") {
        const AssetHandlePtr handle = terminal.RequestAssetAsync(name, variant);
        game.RunUntil([&] { return !handle->KeepWaiting(); });
        return handle;
    };

    // A request is logged once, and its handle keeps the line.
    const AssetHandlePtr nothing = load("Nothing", "v");
    EXPECT_FALSE(nothing->Asset());
    const std::string unknown =
        "[Nothing]<v>:  >>>> AssetSchedulerBundle: 未知的资源 (no asset has this name; the nearest is \"Coin\")";
    EXPECT_THAT(game.TakeErrors(), ElementsAre(unknown));
    EXPECT_EQ(nothing->Failure(), unknown);

    // An asset whose bundle failed keeps the bundle's reason, which says more than its own line.
    const AssetHandlePtr coin = load("Coin");
    EXPECT_TRUE(coin->IsFaulted());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("common.zip"), HasSubstr("状态异常: Faulted")));
    EXPECT_THAT(coin->Failure(), AllOf(HasSubstr("cannot load the bundle"), HasSubstr("common.zip")));
    // The repeated request logs nothing: the next TakeErrors finds only the line about shop.
    EXPECT_THAT(load("Coin")->Failure(), HasSubstr("common.zip"));

    // A dependency that failed does not stop the bundle that needs it.
    EXPECT_TRUE(load("Price")->IsCompleted());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("[AssetBundle:bundles/shop] 依赖<bundles/common : ")));

    // Price has no variant, so asking for "hd" is reported as an error, but the asset is still
    // served.
    EXPECT_TRUE(load("Price", "hd")->IsCompleted());
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre(" >>>> AssetSchedulerBundle: [Price.]<assets/shop/price.txt>: Variant与目标不一致hd (it "
                            "has another variant than the one asked for)"));

    const AssetHandlePtr broken = load("Broken");
    EXPECT_TRUE(broken->IsFaulted());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("Nonsense")));
    EXPECT_THAT(broken->Failure(), AllOf(HasSubstr("cannot load the asset"), HasSubstr("Nonsense")));
    // A failure stays with its own handle; that of Broken does not show on another asset of the
    // same bundle.
    EXPECT_EQ(load("Price")->Failure(), "");

    EXPECT_TRUE(load("Mine")->IsCompleted());
    // A scene bundle has no objects to hand out, so the request completes with a null asset. Two
    // requests are made, but the complaint is logged once.
    EXPECT_FALSE(load("Mine")->Asset());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("Streamed Scene AssetBundle 无法访问内部资源")));

    // Puts the service back to the start of its launch. Until that ends even Price, which was
    // loaded a moment ago, is refused.
    Service().LaunchBegin();
    EXPECT_TRUE(load("Price")->IsFaulted());
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre("[Price]<>:  >>>> AssetScheduler: 初始化未完成 (the asset service is not ready yet)"));
}

TEST(AssetService, ACycleOrAnEndlessChainFaultsTheLoaderThatClosesIt) {
    TestAssets game(WithManifest(Packed(Shop()), [](AssetCacheManifest& manifest) {
        // With shop already depending on common, this closes a circle: Price leads to shop, shop
        // to common, and common back to shop.
        RecordOf(manifest, "bundles/common").Dependencies = {"bundles/shop"};
        manifest.AddressableManifests.push_back({"Itself", "itself.txt", "Itself"});
        // Builds a chain in which each record leads to the next, from "0" to "1" and so on up to
        // "20000", which has no record of its own.
        for (int i = 0; i < 20'000; ++i)
            manifest.AddressableManifests.push_back({std::to_string(i), std::to_string(i), std::to_string(i + 1)});
    }));
    AssetTerminal terminal;

    // Only the loader that closes the circle faults. Shop treats common as a failed dependency and
    // goes on, so Price is still served.
    EXPECT_EQ(Price(), "1");
    EXPECT_TRUE(terminal.RequestAssetAsync("bundles/common")->IsFaulted());
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre(HasSubstr("bundles/shop -> bundles/common -> bundles/shop"), HasSubstr("状态异常")));

    EXPECT_TRUE(terminal.RequestAssetAsync("Itself")->IsFaulted());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("<Itself>请求失败")));

    // A synchronous request follows the chain in one call, so it must give up at some depth with
    // an error and not exhaust the stack.
    EXPECT_FALSE(terminal.RequestAssetSync("0"));
    EXPECT_THAT(game.TakeErrors(), Contains(HasSubstr("too deep")));
}

/// Ends after it has been stepped a given number of times.
struct SlowLoader : AssetLoader {
    explicit SlowLoader(int steps) : stepsLeft(steps) {}

    engine::Handle<engine::Object> Asset() override { return nullptr; }
    AssetHandle& LoadSync() override { return *this; }
    AssetHandle& LoadAsync() override { return *this; }
    void Dispose() override {}
    // With two steps, the first call leaves 1 and goes on waiting, the second leaves 0 and
    // completes. The test for exactly 0 lets the count go on to -1 if a finished loader is stepped
    // again, which would show in the digits of the test below.
    bool Next() override {
        if (--stepsLeft == 0) m_State = AssetState::Completed;
        return KeepWaiting();
    }

    int stepsLeft;
};

TEST(AssetService, SixLoadersAreSteppedAtATimeAndAFreedSlotIsRefilledAtOnce) {
    TestAssets game(Packed({}));
    std::vector<std::shared_ptr<SlowLoader>> loaders;
    // The counts stay at 9 or less so that each loader is one digit in the string.
    for (const int steps : {2, 1, 9, 9, 9, 9, 9, 9, 9})
        Service().EnqueueToLoading(loaders.emplace_back(std::make_shared<SlowLoader>(steps)));
    const auto stepsLeft = [&] {
        std::string digits;
        for (const auto& loader : loaders) digits += std::to_string(loader->stepsLeft);
        return digits;
    };

    game.Step();
    // The first six are stepped, which ends the second loader. Its slot goes to the seventh within
    // the same step, so seven digits have dropped and the last two are still 9.
    EXPECT_EQ(stepsLeft(), "108888899");
    game.Step();
    // Now the first loader ends and the eighth takes its slot at once, going from 9 to 8, while
    // the ninth still waits.
    EXPECT_EQ(stepsLeft(), "007777789");
}

TEST(AssetService, ACallbackRunsAtMostOnceAndMayRequestOrClose) {
    TestAssets game(Packed(Shop()));
    AssetTerminal terminal;
    const auto slow = std::make_shared<SlowLoader>(1);
    std::string calls;
    const auto push = [&](const std::function<void()>& callback) {
        // Heartbeat makes the terminal active, so that there is a receptionist to register the
        // callback with.
        Service().GetReceptionist(terminal.Heartbeat())->PushCallback(slow, [callback](auto) { callback(); });
    };
    // An exception from one callback is logged and must not keep the following ones from running.
    push([&] {
        calls += "throws ";
        throw base::Error("callback failed");
    });
    // Sends requests from a hundred new terminals while the callbacks are still being run, so the
    // service has to bear changes to its own state in the middle of that.
    push([&] {
        calls += "requests ";
        for (int i = 0; i < 100; ++i) AssetTerminal().RequestAssetAsync("Coin");
    });
    // Closing the terminal drops the callbacks it has left, which is why the one pushed after this
    // must not run.
    push([&] {
        calls += "closes";
        terminal.Close();
    });
    push([&] { calls += "dropped"; });

    Service().EnqueueToLoading(slow);
    // The loader ends in the first step; the other three would reveal a callback that runs again.
    game.Step(4);
    EXPECT_EQ(calls, "throws requests closes");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("callback failed")));
}

TEST(AssetService, AnOldTerminalNeverReachesTheNextClientOfItsReceptionist) {
    TestAssets game(Packed(Shop()));
    AssetTerminal first;
    // A terminal is not active until its first use; Heartbeat is what gives it a receptionist
    // here.
    EXPECT_FALSE(first.Active());
    AssetTerminal stale = first.Heartbeat();
    first.Close();

    AssetTerminal second;
    second.Heartbeat();
    // The receptionist that was given back is handed out again under the same identifier, so the
    // identifier alone cannot tell the two clients apart.
    EXPECT_EQ(second.ReceptionIdentifier, stale.ReceptionIdentifier);
    EXPECT_FALSE(stale.Active());
    // Closing through the stale terminal must not end the session of the new client.
    stale.Close();
    EXPECT_TRUE(second.Active());

    AssetReceptionist* internal = Service().GetInternalReceptionist(3);
    // Even the right identifier and sequence do not open an internal receptionist to a terminal.
    EXPECT_FALSE(AssetTerminal(3, internal->Sequence()).Active());
    Service().RecycleReceptionist(internal);
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre("Internal Receptionit 禁止回收 (an internal receptionist is never recycled)"));
}

TEST(AssetService, RecoveryDropsEverythingInBatchesAndNamesWhatIsLeft) {
    test::Sources sources;
    // With the bundle and the config asset this makes 70 handles, which is no multiple of the
    // batch size, so the last batch is a partial one.
    for (int i = 0; i < 68; ++i) sources[fmt::format("bundles/many/{}.txt", i)] = "";
    TestAssets game(Packed(sources));
    AssetTerminal terminal;
    std::vector<AssetHandlePtr> handles{terminal.RequestAssetAsync("bundles/many"),
                                        terminal.RequestAssetAsync("bundles/lua/config", "main")};
    for (int i = 0; i < 68; ++i) handles.push_back(terminal.RequestAssetAsync(std::to_string(i)));
    const auto held = Service().ObsoleteRequestAssetSync<TextAsset>("0");
    // Opens the bundle without the service, which therefore does not unload this one. It is the
    // bundle that the error at the end names.
    AssetBundle::LoadFromFile(handles.front()->Path());
    bool toldInTime = false;
    // Listeners must be told while terminals still work, so the state is noted during the call;
    // afterwards the terminal is closed.
    AssetScheduler::Recovering().Add([&] { toldInTime = terminal.Active(); });

    const engine::RoutineHandle recovery = Service().StartRoutine(Service().Recovery());
    std::vector<ptrdiff_t> disposed;
    while (recovery.IsRunning()) {
        game.Step();
        disposed.push_back(std::count_if(handles.begin(), handles.end(), std::mem_fn(&AssetHandle::IsDisposed)));
    }
    // Batches of 32: 32, then 64, then the remaining 6. The routine runs two more steps after the
    // last handle is disposed.
    EXPECT_THAT(disposed, ElementsAre(32, 64, 70, 70, 70));
    EXPECT_TRUE(toldInTime);
    EXPECT_FALSE(terminal.Active());
    EXPECT_FALSE(held);
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre(" >>>> AssetScheduler: [many.zip] 未成功卸载 (the bundle is still loaded)"));
}

TEST(AssetService, WithoutAUsableBuiltInManifestItIsActiveAndKnowsNothing) {
    test::Content missing = Packed(Shop());
    missing.files.erase(test::BuiltInManifestPath());
    test::Content damaged = missing;
    damaged.files[test::BuiltInManifestPath()] = "{";
    // Names are compared without case, so "PRICE" collides with the packed "Price" and the
    // database cannot be built, although the manifest itself parses.
    const test::Content colliding = WithManifest(
        Packed(Shop()), [](AssetCacheManifest& manifest) { manifest.AddressableManifests.push_back({"PRICE"}); });

    const std::pair<test::Content, const char*> cases[] = {
        {missing, ".abb"}, {damaged, "内建资源清单加载失败"}, {colliding, "资源数据库刷新失败"}};
    for (const auto& [content, firstError] : cases) {
        TestAssets game(content);
        EXPECT_TRUE(Service().Active);
        EXPECT_FALSE(AssetTerminal().RequestAssetSync<TextAsset>("Price"));
        EXPECT_THAT(game.TakeErrors().at(0), HasSubstr(firstError));
        // One failure is reported once, however the manifest came to be unusable. In the last case
        // it is also the first error.
        EXPECT_EQ(game.CountLogged("资源数据库刷新失败"), 1);
    }
}

class PersistedContent : public testing::Test {
protected:
    // Writes the update's manifest and its shop bundle, but not common. Call it before TestAssets
    // when the launch is to find them; the version decides whether they win over the built-in
    // 1.1.0.
    void Persist(const std::string& version) {
        const test::Content update = Packed(Shop("updated"), {}, version);
        m_Data.Write(m_Manifest, update.files.at(test::BuiltInManifestPath()));
        m_Data.Write(m_Bundle, update.files.at(test::BuiltInBundlePath("bundles/shop")));
    }

    test::Content Installed(engine::BuildKind build = engine::BuildKind::Release) {
        return Packed(Shop("built in"), {.build = build, .dataFolder = m_Data.Path()}, "1.1.0");
    }

    // Must be declared before the two paths, which are initialised from it.
    test::TempFolder m_Data;
    const std::filesystem::path m_Manifest = m_Data / "files/cache" / Utilities::LocalManifestFileName();
    const std::filesystem::path m_Bundle = m_Data / "files/cache/bundles/shop.zip";
};

TEST_F(PersistedContent, IsPreferredUnlessTheHotUpdateIsOff) {
    Persist("1.1.1");
    {
        TestAssets game(Installed());
        EXPECT_EQ(Service().BuildInVersion().Value, "1.1.0");
        EXPECT_EQ(Service().CurrentVersion().Value, "1.1.1");
        const AssetHandlePtr bundle = AssetTerminal().RequestAssetAsync("bundles/shop");
        game.RunUntil([&] { return bundle->IsCompleted(); });
        // The update has no copy of common on disk, so complaints about that dependency are
        // allowed and others are not. Each also holds for an empty list.
        EXPECT_THAT(game.TakeErrors(),
                    Each(HasSubstr("RefreshDependencies [AssetLoaderBundleFromNetworking][bundles/common]")));
        EXPECT_EQ(Price(), "updated");
    }
    // The persisted files are the same as before; only the build kind differs, and with it the
    // newer version is ignored.
    TestAssets game(Installed(engine::BuildKind::Development));
    EXPECT_EQ(Service().CurrentVersion().Value, "1.1.0");
    EXPECT_EQ(Price(), "built in");
}

TEST_F(PersistedContent, IsReadOffTheMainThreadWhichOnlyWaits) {
    Persist("1.1.1");
    const std::thread::id main = std::this_thread::get_id();
    std::mutex lock;
    std::vector<std::filesystem::path> readOnTheMainThread;
    // The hook is used to watch and not to fail: returning 0 lets each call through.
    base::FailFiles([&](base::FileCall, const std::filesystem::path& path) {
        // Compares the start of the name, so files beside the manifest that add a suffix to its
        // name are caught too.
        if (std::this_thread::get_id() == main && path.parent_path() == m_Manifest.parent_path() &&
            path.filename().string().starts_with(m_Manifest.filename().string())) {
            const std::lock_guard held(lock);
            readOnTheMainThread.push_back(path);
        }
        return 0;
    });
    // A shared_ptr runs its deleter even for a null pointer. Being declared before the game and
    // after the list, it removes the hook once the game is gone and before the list is destroyed.
    const std::shared_ptr<void> unwatch(nullptr, [](void*) { base::FailFiles(nullptr); });
    TestAssets game(Installed());
    EXPECT_EQ(Service().CurrentVersion().Value, "1.1.1");
    engine::Task<AssetVersion> instant = Service().GetInstantVersion();
    game.RunUntil([&] { return !instant.KeepWaiting(); });
    EXPECT_EQ(instant.Take().Value, "1.1.1");
    EXPECT_THAT(readOnTheMainThread, testing::IsEmpty());
}

TEST_F(PersistedContent, ABundleThatCannotBeOpenedIsRemovedAndTheLaunchIsToRunAgain) {
    Persist("1.1.1");
    TestAssets game(Installed());
    // After the launch looked at it.
    base::WriteFileAtomically(m_Bundle, std::string(std::filesystem::file_size(m_Bundle), 'x'));
    // The replacement has the same length as the bundle, so its size gives nothing away, and the
    // service learns of the damage only when it opens the file.
    EXPECT_FALSE(Service().AssetsDirty);
    const AssetHandlePtr bundle = AssetTerminal().RequestAssetAsync("bundles/shop");
    game.RunUntil([&] { return !bundle->KeepWaiting(); });
    EXPECT_TRUE(bundle->IsFaulted());
    EXPECT_FALSE(std::filesystem::exists(m_Bundle));
    EXPECT_TRUE(Service().AssetsDirty);
    EXPECT_THAT(game.TakeErrors(), Contains(HasSubstr("the installed bundle bundles/shop is damaged")));
}

TEST_F(PersistedContent, GoesWithItsBundlesOnceTheApplicationIsNewer) {
    Persist("1.0.9");
    // Lies in the cache folder but is named by no manifest, so the clearing away must spare it.
    const std::filesystem::path unrelated = m_Data.Write("files/cache/notes.txt", "");
    TestAssets game(Installed());
    EXPECT_EQ(Service().CurrentVersion().Value, "1.1.0");
    EXPECT_EQ(Price(), "built in");
    EXPECT_FALSE(std::filesystem::exists(m_Manifest));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(PersistedContent, ADamagedManifestGivesWayToTheBuiltInOne) {
    // Cut off in the middle of a key. The version before the cut is newer than the built-in one,
    // but must not count.
    m_Data.Write(m_Manifest, R"({"Version": {"Value": "2.0.0"}, "BundleM)");
    TestAssets game(Installed());
    EXPECT_EQ(Service().CurrentVersion().Value, "1.1.0");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("malformed"), HasSubstr("持久化资源清单加载失败")));

    Persist("1.1.0.later");
    // The manifest written after the launch is found without a new launch.
    EXPECT_EQ(Service().GetInstantVersion().Take().Value, "1.1.0.later");
}

}  // namespace
}  // namespace adit::assets
