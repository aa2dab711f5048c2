/*
 * Checks how shared objects are created, found, replaced and refused, and what scripts read from
 * them. Each test sets up an engine or a whole game first and works with the instances that belong
 * to it. Where scripts take part, Run() gives their return values as one comma-separated string,
 * so a single comparison covers several readings.
 */
#include <gmock/gmock.h>

#include "core/base.h"
#include "core/pools.h"
#include "core/singleton.h"
#include "core/singleton_component.h"
#include "core/url_config_base.h"
#include "engine/preferences.h"
#include "support/test_game.h"

namespace adit::core {
namespace {

using engine::SceneObject;
using test::FailureOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Joins the names without a separator, so that one string tells which messages came and in what
// order.
struct Ear : View {
    std::string heard;
    void OnMessage(const Message& message) override { heard += message.name; }
};
struct Lonely : SingletonSceneObject<Lonely> {};
struct Placed : SingletonComponent<Placed> {};

TEST(Singleton, OnlyInstanceMayConstructIt) {
    const test::TestEngine engine;
    EXPECT_THAT(FailureOf([] { const DataManager second; }), HasSubstr("You have tried to create a new singleton"));
    // The refused constructor must leave the first instance registered.
    EXPECT_NE(base::FindStatic<DataManager>(), nullptr);
}

TEST(Singleton, AComponentIsFoundReplacedOrRefused) {
    test::TestEngine engine;
    const engine::Handle<Lonely> first = SceneObject::Create()->AddComponent<Lonely>();
    SceneObject::Create()->AddComponent<Lonely>();
    // Two components have been added by now. Only the one that Instance() answers with may outlive
    // the next frame.
    const engine::Handle<Lonely> fresh = Lonely::Instance();
    engine.Step();
    EXPECT_THAT(engine::FindAll<Lonely>(), ElementsAre(fresh));
    EXPECT_FALSE(first);
    EXPECT_EQ(fresh->Name(), "Singleton_Lonely");

    // A SingletonComponent is not made on demand: asking before one is placed fails, and a second
    // one is reported while the first stays the instance.
    EXPECT_EQ(FailureOf([] { Placed::Instance(); }), "<Placed>不存在.");
    const engine::Handle<Placed> placed = SceneObject::Create()->AddComponent<Placed>();
    SceneObject::Create()->AddComponent<Placed>();
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("<Placed>只允许创建一个.")));
    EXPECT_EQ(&Placed::Instance(), placed.Get());
}

TEST(Facade, KeepsManagersByNameAndPrefersACommandToTheViews) {
    test::TestGame game;
    AppFacade& facade = AppFacade::Instance();
    // The first request under a name creates the manager and later ones return it. Asked for as a
    // type it does not have, it comes back as an empty handle.
    const engine::Handle<Ear> ear = facade.GetManager<Ear>("ear");
    EXPECT_EQ(facade.GetManager<Ear>("ear"), ear);
    EXPECT_FALSE(facade.GetManager<Manager>("ear"));
    EXPECT_FALSE(facade.HasCommand("StartUp"));

    Base::RegisterMessage(*ear, {"a", "b"});
    facade.RegisterCommand("a", [&](const Message&) { ear->heard += "command "; });
    // "a" has both a command and a view, and the command alone gets it; "b" reaches the view; "c"
    // has no taker and is dropped.
    for (const char* name : {"a", "b", "c"}) facade.SendMessageCommand(name);
    EXPECT_EQ(ear->heard, "command b");

    facade.RemoveManager("ear");
    EXPECT_NE(facade.GetManager<Ear>("ear"), ear);
    game.Step();
    EXPECT_FALSE(ear);
    // The destroyed view had registered for "b", which must no longer reach it.
    facade.SendMessageCommand("b");
}

TEST(Pool, InitialisesAMemberOnlyOnce) {
    BaseTypePool<std::string> pool([](std::string& s) { s += 'i'; }, [](std::string& s) { s += 'd'; },
                                   [](std::string& s) { s += 'r'; });
    // The string is "id" when first handed out and "idr" once recycled; handing it out again adds
    // only a "d". The null is not counted.
    pool.Recycle(pool.Distribute());
    pool.Recycle(nullptr);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(*pool.Distribute(), "idrd");
}

TEST(Injector, OffersItsValuesToTheScripts) {
    test::TestGame game;
    game.Spawn(R"({"name": "Rig", "children": [{"name": "Drill"}], "components": [{"type": "Injector",
        "m_InjectionSceneObject": {"m_List": [{"Name": "drill", "Value": "Drill"}]},
        "m_InjectionsNumber": {"m_List": [{"Name": "n", "Value": 1}, {"Name": "n", "Value": 2}]},
        "m_InjectionsCurve": {"m_List": [{"Name": "c", "Value": {"keys": [{}, {"time": 2, "value": 4}]}}]}}]})");

    // Of two values under one name the later wins, so n is 2. A missing number reads 0, a missing
    // string or component nil. The curve climbs from 0 to 4 in two seconds and is at 2 half way.
    EXPECT_EQ(game.Run(R"(local i = Engine.SceneObject.Find("Rig"):GetComponent(Injector)
        return i:GetNumber("n"), i:GetNumber("x"), i:GetString("x"), i:GetCurve("c"):Evaluate(1),
               i:GetComponent("drill", Engine.Transform).name, i:GetComponent("x", Engine.Transform))"),
              "2, 0, nil, 2, Drill, nil");
}

TEST(GlobalVariable, EndpointsComeFromTheSettingsAndFollowTheScripts) {
    test::TestGame game({.settings = {{"testSelectServerUrl", "http://t:5003/gameArea?version="}}});
    // The notice address keeps host and port of the setting and replaces path and query. The
    // update address follows the script's assignment and ends in the version.
    EXPECT_EQ(game.Run(R"(local G = GlobalVariable
        G.ExtranetUpdateUrl = "https://cdn/Res/"
        G.bindPointMap.hand = "wLeft"
        return G.TestNoticeUrl, Scheduler.RuntimeScheduler.Instance.UpdateServerUrl, G.ConvertClientVersion(1210099),
               G.IsDebug(), G.bindPointMap.hand)"),
              "http://t:5003/Notice?gameArea=, https://cdn/Res/1.21.0/, 1.21.0, false, wLeft");
}

TEST(UrlConfigBase, TheLiveServersAreAskedWithTheClientVersion) {
    const test::TestEngine engine;
    engine::Preferences::Instance().SetString("LoginServerId", "neiwang");
    UrlConfigBase& urls = UrlConfigBase::GetInstance();
    urls.SetUpdateUrl("https://cdn/Formal/Res/");

    // With this update address the client version is returned in place of the stored
    // LoginServerId.
    EXPECT_EQ(urls.GetLoginId(), "1.21.0");
    EXPECT_EQ(urls.GetUpdateUrl(), "https://cdn/Formal/Res/1.21.0/");
}

}  // namespace
}  // namespace adit::core
