/*
 * Exercises the managers that scripts and game code reach through the Base facade: script
 * unpacking and boot, downloads, network events, bundles, sounds, timers and object pools. Most
 * tests build a small engine or a whole game, reach a manager through Base and compare its effects
 * with the log and the scene. Managers are components of the AppMain object, so that object has to
 * exist before they are asked for. Boot tests first run frames until LuaGameManager::initialize is
 * set.
 */
#include <gmock/gmock.h>

#include "base/file.h"
#include "engine/preferences.h"
#include "game/managers/lua_debug.h"
#include "game/managers/lua_game_manager.h"
#include "game/managers/lua_resource_manager.h"
#include "game/managers/lua_timer_manager.h"
#include "game/managers/network_manager.h"
#include "game/managers/object_pool_manager.h"
#include "game/managers/sound_manager.h"
#include "game/managers/stack_pool.h"
#include "script/lua_manager.h"
#include "support/content_server.h"
#include "support/packing.h"
#include "support/sounds.h"
#include "support/test_game.h"

namespace adit::game {
namespace {

namespace fs = std::filesystem;
using core::Base;
using engine::Handle;
using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

/// An application with an object for the facade's managers.
struct ManagerHost : test::TestEngine {
    explicit ManagerHost(const test::Content& content = {}) : TestEngine(content) { SceneObject::Create("AppMain"); }
};

// The argument becomes files.txt, the list that drives the unpacking. Network.Start sets calls and
// Game.OnInitOK appends to it, so \"start ok\" proves the order; the other way round would append
// to nil.
test::Content PackagedScripts(std::string list) {
    return {.files = {
                {"StreamingAssets/files.txt", std::move(list)},
                {"StreamingAssets/lua/a.lua", "return 1"},
                {"secret", ""},
                {"resources/GUI.template.json", R"({"name": "Screen"})"},
                {test::ScriptPath("Logic/Game"), "function Game.OnInitOK() calls = calls .. ' ok' end"},
                {test::ScriptPath("Logic/Network"), R"(Network = {
                    Start = function() calls = 'start' end, Unload = function() print('network unloaded') end})"},
            }};
}

Handle<LuaGameManager> NewGameManager() {
    return SceneObject::Create()->AddComponent<LuaGameManager>();
}

TEST(LuaGameManager, UnpacksTheListedFilesOnceAndBootsTheScripts) {
    // The list mixes line ends, a hash after each name and blank lines. The secret file does exist
    // one level above StreamingAssets, so its refusal is due to the path and not to a missing
    // file.
    test::TestGame game(PackagedScripts("lua/a.lua|hash\r\n../secret|hash\n\n"));
    std::vector<std::string> told;
    Base::facade().RegisterCommand("UpdateMessage", [&](const core::Message& message) {
        told.push_back(std::any_cast<std::string>(message.body));
    });
    const fs::path folder = script::Util::DataPath();
    // A leftover file in the data folder, which the unpacking has to clear away.
    base::WriteFileAtomically(folder / "stale", "");

    const Handle<LuaGameManager> manager = NewGameManager();
    game.RunUntil(LuaGameManager::initialize, game.kFrameTime);

    EXPECT_THAT(told, ElementsAre("正在解包文件:>files.txt", "正在解包文件:>lua/a.lua", "解包完成!!!"));
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("\"../secret\" is refused")));
    EXPECT_EQ(base::ReadFile(folder / "lua/a.lua"), "return 1");
    EXPECT_FALSE(fs::exists(folder / "stale"));
    // Reading calls also resets it, so that the second manager's boot can be told from the first
    // one's.
    EXPECT_EQ(game.Run("local all = calls calls = nil return all"), "start ok");

    NewGameManager();
    EXPECT_EQ(game.Run("return calls"), "start ok");
    // Still three messages: the second manager boots the scripts but does not unpack again.
    EXPECT_EQ(told.size(), 3u);

    manager->InitGui();
    const Handle<SceneObject> gui = SceneObject::Find("GUI");
    manager->InitGui();
    // If the second InitGui had made another GUI, Find would still return one after this.
    engine::DestroyImmediate(*gui);
    EXPECT_FALSE(SceneObject::Find("GUI"));

    engine::DestroyImmediate(manager);
    EXPECT_EQ(game.CountLogged("network unloaded"), 1);
    EXPECT_FALSE(Base::LuaManager().IsRunning());
}

TEST(LuaGameManager, AnUnpackingThatFailsDoesNotPassForComplete) {
    ManagerHost engine(PackagedScripts("lua/a.lua\nlua/missing.lua"));

    NewGameManager();
    engine.RunUntil([&] { return engine.CountLogged("cannot unpack lua/missing.lua") > 0; });
    engine.Step();

    EXPECT_EQ(engine.TakeErrors().size(), 1u);
    // The list must not remain in the data folder, where it would pass for a finished unpacking.
    // The name is appended as plain text, so this relies on DataPath() ending in a separator.
    EXPECT_FALSE(fs::exists(script::Util::DataPath() + "files.txt"));
}

TEST(LuaGameManager, NeverDeletesThePackagesOwnFolder) {
    test::Content content{.files = {{"StreamingAssets/cache/bundle", ""}}, .build = engine::BuildKind::Editor};
    ManagerHost engine(content);

    NewGameManager();

    // In this editor build the folder to clear belongs to the package itself, so clearing is
    // refused with an error and the cached bundle survives.
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("the package's own files")));
    EXPECT_TRUE(fs::exists(engine.App().StreamingAssetsPath() / "cache/bundle"));
}

TEST(ThreadManager, ReportsOnlyFinishedDownloadsAndEndsInTheMiddleOfOne) {
    test::ContentServer server;
    server.Tree().Write("good", std::string(4096, 'x'));
    server.Tree().Write("slow", std::string(4096, 'x'));
    server.Inject("slow", test::Fault::Stall);
    test::TestGame game(PackagedScripts(""));
    const Handle<LuaGameManager> manager = NewGameManager();
    game.RunUntil(LuaGameManager::initialize, game.kFrameTime);
    const auto file = [&](const char* name) { return (game.Folder() / name).string(); };

    // The missing file is requested first, and its failure must not keep the good one from
    // arriving.
    for (const char* name : {"missing", "good"}) manager->BeginDownload(server.Url(name), file(name));
    game.RunUntil([&] { return manager->IsDownOK(file("good")); });
    game.Step();
    EXPECT_EQ(fs::file_size(file("good")), 4096u);
    EXPECT_FALSE(manager->IsDownOK(file("missing")));
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("cannot download")));

    // Atomic, so that the callback may set it from another thread than the one that polls it here.
    std::atomic<bool> progressed = false;
    Base::ThreadManager().AddEvent({"UpdateDownload", {server.Url("slow"), file("slow")}}, [&](const NotiData& report) {
        EXPECT_EQ(report.evName + " " + base::ToText(report.evParam), "UpdateProgress 0.00 kb/s");
        progressed = true;
    });
    game.RunUntil([&] { return progressed.load(); });
    // Ends the manager while the stalled download is still open, and before the local flag that
    // its callback refers to goes out of scope.
    engine::DestroyImmediate(Base::ThreadManager());
}

TEST(Managers, TheScriptsCanCreateThreeAndTheNetworkManagerDispatchesEachFrame) {
    test::TestGame game;
    EXPECT_EQ(game.Run(R"(
        local helper = ScriptHost.LuaHelper
        return helper.GetResManager().name, helper.GetSoundManager().name, helper.GetNetManager() == helper.GetNetManager())"),
              "AppMain, AppMain, true");

    std::string dispatched;
    Base::facade().RegisterCommand("DispatchMessage", [&](const core::Message& message) {
        const auto event = std::any_cast<NetworkManager::Event>(message.body);
        dispatched += std::to_string(event.id) + event.buffer;
        // An event added during the dispatch waits for the next frame, hence \"1a2b\" first and 3c
        // only after another Step.
        if (event.id == 1) Base::NetManager().AddEvent(3, "c");
    });
    Base::NetManager().AddEvent(1, "a");
    Base::NetManager().AddEvent(2, "b");
    game.Step();
    EXPECT_EQ(dispatched, "1a2b");
    game.Step();
    EXPECT_EQ(dispatched, "1a2b3c");

    game.Run("Log = {GetTraceback = function() return 'here', 2 end}");
    LuaDebug::LogErrorTraceback();
    // Each value that GetTraceback returns becomes an error of its own, the number as text.
    EXPECT_THAT(game.TakeErrors(), ElementsAre("here", "2"));

    game.Quit();
    EXPECT_EQ(game.CountLogged("~ResourceManager was destroy!") + game.CountLogged("~NetworkManager was destroy"), 2);
}

TEST(LuaResourceManager, LoadsAPackageFromTheDataPathAndUnloadsTheSharedOne) {
    test::Content content = test::Packed({{"bundles/a/note.txt", ""}});
    // The engine is started without the packed content, so the bundle can only come from the data
    // path, under the lower-case name with the _luapkg suffix.
    ManagerHost engine;
    base::WriteFileAtomically(script::Util::DataPath() + "lobby_luapkg.bundle",
                              content.files.at(test::BuiltInBundlePath("bundles/a")));

    const Handle<engine::AssetBundle> bundle = Base::ResManager().shared = Base::ResManager().LoadBundle("Lobby");
    EXPECT_THAT(bundle->AssetNames(), ElementsAre(HasSubstr("note.txt")));

    engine::DestroyImmediate(Base::ResManager());
    // Destroying the manager unloads the bundle held in shared, which the handle shows by turning
    // false.
    EXPECT_FALSE(bundle);
}

TEST(SoundManager, LoopsOneBackgroundClipAndObeysThePreferences) {
    ManagerHost engine({.files = {{"resources/music/Cave.wav", test::SteadyWav(1)}}});
    const Handle<engine::AudioSource> source = SceneObject::Find("AppMain")->AddComponent<engine::AudioSource>();
    SoundManager& sounds = Base::SoundManager();
    engine.Step();

    sounds.PlayBacksound("music/Cave", true);
    engine.Step(1, 1.25);
    sounds.PlayBacksound("music/Cave", true);
    // After 1.25 seconds the one-second clip is 0.25 into its second round. A restart by the
    // repeated call would give 0.
    EXPECT_EQ(source->PlayTime(), 0.25f);
    sounds.PlayBacksound("anything", false);
    EXPECT_FALSE(source->IsPlaying() || source->Clip());

    sounds.Play(*sounds.Get("music/Cave"), {});
    engine::Preferences::Instance().SetInt("ScriptHost_SoundEffect", 0);
    sounds.Play(*sounds.Get("music/Cave"), {});
    // One source belongs to AppMain and one to the first effect; with the preference at 0 the
    // second Play adds none.
    EXPECT_EQ(engine::FindAll<engine::AudioSource>().size(), 2u);
    EXPECT_TRUE(sounds.CanPlayBackSound());
}

TEST(LuaTimerManager, RunsItsEntriesEachSecondUnlessTheyAreStoppedOrRemoved) {
    struct Counter : engine::Component, TimerTarget {
        void TimerUpdate() override { ++updates; }
        int updates = 0;
    };
    ManagerHost engine;
    const Handle<Counter> counter = SceneObject::Create()->AddComponent<Counter>();
    const auto entry = std::make_shared<TimerInfo>("Counter", counter);
    LuaTimerManager& timers = Base::TimerManager();
    // The entry is added twice but must run once a second, or the counts below would double.
    timers.AddTimerEvent(entry);
    timers.AddTimerEvent(entry);
    const auto updatesAfter = [&](int halfSeconds) {
        engine.Step(halfSeconds, 0.5);
        return counter->updates;
    };

    // The first half second already brings an update, and the next two seconds bring two more.
    EXPECT_EQ(updatesAfter(1), 1);
    EXPECT_EQ(updatesAfter(4), 3);
    timers.StopTimerEvent(entry);
    EXPECT_EQ(updatesAfter(2), 3);
    timers.ResumeTimerEvent(entry);
    EXPECT_EQ(updatesAfter(2), 4);
    timers.StopTimer();
    EXPECT_EQ(updatesAfter(4), 4);
    EXPECT_EQ(entry->tick, 4);

    timers.RemoveTimerEvent(entry);
    timers.AddTimerEvent(std::make_shared<TimerInfo>("Ghost", nullptr));
    // The timer is stopped, so the pass is run by hand. After it the manager holds no reference to
    // the removed entry, and the entry without a target is reported by name.
    timers.Run();
    EXPECT_EQ(entry.use_count(), 1);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("Ghost")));
}

TEST(ObjectPoolManager, HandsOutActiveCopiesByPoolName) {
    ManagerHost engine;
    ObjectPoolManager& pools = Base::ObjPoolManager();
    // With both sizes at 1 the pool holds a single object, so the second Get returns nothing.
    // NextAvailableObjectForce goes beyond that limit.
    const auto pool = pools.CreatePool("ore", 1, 1, SceneObject::Create("Ore"));

    const Handle<SceneObject> ore = pools.Get("ore");
    EXPECT_TRUE(ore->IsActiveInHierarchy());
    EXPECT_FALSE(pools.Get("ore") || pools.Get("gold"));
    EXPECT_EQ(engine.CountLogged("Consider setting fixedSize to false.: ore"), 1);
    EXPECT_EQ(engine.CountLogged("Invalid pool name specified: gold"), 1);
    EXPECT_TRUE(pool->NextAvailableObjectForce());

    // A wrong pool name is an error and does not take the object back; the Release below does.
    pool->ReturnObjectToPool("gold", ore);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Trying to add object to incorrect pool ore "));
    pools.Release("ore", ore);
    EXPECT_FALSE(ore->IsActiveSelf());

    pool->RequectObjectToPool(3);
    const engine::Transform& root = SceneObject::Find("AppMain/ObjectPool")->GetTransform();
    EXPECT_EQ(root.ChildCount(), 4);
    pool->Clear();
    engine.Step();
    EXPECT_EQ(root.ChildCount(), 1);
}

TEST(StackPool, RefusesTheElementThatIsOnTopAlready) {
    test::TestEngine engine;
    std::string told;
    stack_pool::ObjectPool<char> pool([&](char c) { told += {'+', c}; }, [&](char c) { told += {'-', c}; });
    for (const char element : {'a', 'b', 'b'}) pool.Release(element);

    EXPECT_EQ(pool.Get(), 'b');
    EXPECT_EQ(pool.Get(), 'a');
    EXPECT_THROW(pool.Get(), base::Error);
    // The second b is refused before its release callback runs, so only one \"-b\" appears.
    // Elements come back last in, first out, and an empty pool throws.
    EXPECT_EQ(told, "-a-b+b+a");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("already released")));
}

}  // namespace
}  // namespace adit::game
