/*
 * Checks the life of components and scene objects: the order of hooks, destruction at awkward
 * moments, copying, searching, parenting, scene loading and stored preferences. A Witness writes
 * its hooks into one diary shared through base::Static, and taking the diary empties it, so a
 * comparison covers just what happened since the last take. Trees are spawned from JSON that names
 * Witness, which is why WitnessEngine registers the type before a test spawns anything.
 */
#include <gmock/gmock.h>

#include "base/file.h"
#include "engine/fields.h"
#include "engine/preferences.h"
#include "engine/scenes.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Diary : std::string {};

std::string TakeDiary() {
    return std::exchange(base::Static<Diary>(), {});
}

/// Writes down each hook, and runs `then` in the one named `when`.
struct Witness : Component {
    std::string when;
    std::function<void(Witness&)> then;
    Handle<SceneObject> m_Object;
    Handle<Witness> m_Other;

    // Being named here lets the JSON of a test set both handles, and lets Instantiate find them
    // and turn them towards the copy.
    void Describe(Fields& fields) override { fields("m_Object", m_Object)("m_Other", m_Other); }

    void Note(const std::string& hook) {
        // The entry is written before the action runs, because the action may throw or destroy
        // this very component. The blank after each entry is why the expected strings end in one.
        base::Static<Diary>() += Name() + '.' + hook + ' ';
        if (hook == when) then(*this);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPause(bool) override { Note("pause"); }
};

struct WitnessEngine : test::TestEngine {
    explicit WitnessEngine(const test::Content& content = {}) : TestEngine(content) {
        TypeRegistry::Instance().Register<Witness>("Witness");
    }
};

// The parent is inactive, so spawning runs no hook even though the child is active in itself. A
// test can prepare its witnesses first and then start everything with SetActive(true).
constexpr std::string_view kFamily = R"({"name": "a", "active": false, "components": [{"type": "Witness"}],
    "children": [{"name": "b", "components": [{"type": "Witness"}]}]})";

TEST(Component, HooksComeInTheDocumentedOrder) {
    WitnessEngine engine;
    const Handle<SceneObject> family = engine.Spawn(kFamily);
    EXPECT_EQ(TakeDiary(), "");

    family->SetActive(true);
    EXPECT_EQ(TakeDiary(), "a.create a.enable b.create b.enable ");
    engine.Step();
    // Creating and enabling go object by object, whereas start, fixed, frame and late each pass
    // over both objects before the next phase begins.
    EXPECT_EQ(TakeDiary(), "a.start b.start a.fixed b.fixed a.frame b.frame a.late b.late ");

    family->GetComponent<Witness>()->SetEnabled(false);
    engine.App().SetPaused(true);
    engine.Step(3, 100);
    // The disabled component of "a" is told of the pause as well, and 300 s of paused steps run no
    // frame hook.
    EXPECT_EQ(TakeDiary(), "a.disable a.pause b.pause ");
    engine.App().SetPaused(false);
    TakeDiary();

    Destroy(family, 1);
    engine.Step(1, 0);
    EXPECT_EQ(TakeDiary(), "b.frame b.late ") << "the paused time must not count";
    // One second of unpaused time brings the delayed destruction due. "a" gets no second disable,
    // since it was disabled by hand above.
    engine.Step(1, 1);
    EXPECT_THAT(TakeDiary(), testing::EndsWith("b.late b.disable a.destroy b.destroy "));
    EXPECT_FALSE(family);
    EXPECT_THAT(test::FailureOf([&] { family->Name(); }), HasSubstr("destroyed"));
}

TEST(Component, AnyHookMayDestroyItselfItsObjectOrItsParent) {
    using Victim = Handle<Object> (*)(Witness&);
    const Victim victims[] = {
        [](Witness& self) -> Handle<Object> { return self; },
        [](Witness& self) -> Handle<Object> { return self.Owner(); },
        [](Witness& self) -> Handle<Object> { return self.GetTransform().Root().Owner(); },
    };
    for (const char* hook : {"create", "enable", "start", "fixed", "frame", "late", "disable", "destroy"}) {
        for (const Victim victim : victims) {
            SCOPED_TRACE(hook);
            WitnessEngine engine;
            const Handle<SceneObject> family = engine.Spawn(kFamily);
            const Handle<Witness> child = family->GetTransform().Child(0).Owner().GetComponent<Witness>();
            child->when = hook;
            child->then = [&](Witness& self) { DestroyImmediate(victim(self)); };

            family->SetActive(true);
            engine.Step(2);
            // When the hook is "disable" or "destroy", nothing has set it off yet, so the
            // destruction that does is made here. In the other runs the child is already gone.
            if (child) DestroyImmediate(child->Owner());
            DestroyImmediate(family);
            engine.Step();

            const std::string diary = TakeDiary();
            EXPECT_THAT(diary, HasSubstr("b.destroy"));
            // The search starts one past the first "b.destroy", so a second destroy or a later
            // hook of "b" would be found.
            EXPECT_EQ(diary.find("b.", diary.find("b.destroy") + 1), std::string::npos) << diary;
            EXPECT_TRUE(FindAll<Component>().empty());
        }
    }
}

TEST(Component, ADestructionWithoutDelayWaitsForTheEndOfTheFrame) {
    WitnessEngine engine;
    const Handle<SceneObject> family = engine.Spawn(kFamily);
    family->SetActive(true);
    engine.Step();
    TakeDiary();
    const Handle<Witness> child = family->GetTransform().Child(0).Owner().GetComponent<Witness>();
    child->when = "frame";
    child->then = [&](Witness& self) {
        Destroy(self.GetTransform().Root().Owner());
        EXPECT_TRUE(family && !family->IsDying());
    };

    // The tree is destroyed from within a frame hook and still gets its late hooks in that step. A
    // step of no time runs no fixed hook.
    engine.Step(1, 0);

    EXPECT_EQ(TakeDiary(), "a.frame b.frame a.late b.late a.disable b.disable a.destroy b.destroy ");
    EXPECT_FALSE(family);
    EXPECT_TRUE(FindAll<Component>().empty());
}

TEST(Component, QuittingTellsEveryActiveComponentBeforeItGoes) {
    struct Listener : Component {
        std::string* heard = nullptr;
        void OnQuit() override { *heard += Name() + ".quit "; }
        void OnDestroy() override { *heard += Name() + ".destroy "; }
    };
    // Declared outside the block that holds the engine, because the engine's end calls the
    // listeners, which write here through a pointer.
    std::string heard;
    {
        test::TestEngine engine;
        for (const char* name : {"first", "second"})
            SceneObject::Create(name)->AddComponent<Listener>()->heard = &heard;
        const Handle<SceneObject> asleep = SceneObject::Create("asleep");
        asleep->AddComponent<Listener>()->heard = &heard;
        asleep->SetActive(false);
        engine.Step();
    }
    // Quit goes in the order of creation and passes over the inactive object; destroy goes the
    // other way round and includes it.
    EXPECT_EQ(heard, "first.quit second.quit asleep.destroy second.destroy first.destroy ");
}

TEST(Component, AFailingHookIsLoggedAndTheOthersGoOn) {
    WitnessEngine engine;
    const Handle<SceneObject> family = engine.Spawn(kFamily);
    family->GetComponent<Witness>()->when = "create";
    family->GetComponent<Witness>()->then = [](Witness&) { throw base::Error("no"); };

    family->SetActive(true);
    engine.Step(1, 0);

    // "a" failed in create, so it gets neither enable nor start nor frames, while its child
    // carries on.
    EXPECT_EQ(TakeDiary(), "a.create b.create b.enable b.start b.frame b.late ");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Witness on \"a\": no"));
}

TEST(SceneObject, ACopysInnerReferencesPointIntoTheCopy) {
    WitnessEngine engine;
    const Handle<SceneObject> outside = SceneObject::Create("outside");
    const Handle<SceneObject> original = engine.Spawn(R"({"name": "a", "children": [
        {"name": "b", "components": [{"type": "Witness", "m_Other": "../c"}]},
        {"name": "c", "components": [{"type": "Witness", "m_Object": "/a"}]}]})");
    // The first witness in the tree is the one on "b". Its reference leads out of the copied tree
    // and must stay as it is, unlike the two that point inside.
    original->GetComponentInChildren<Witness>()->m_Object = outside;

    const Handle<SceneObject> copy = original->Instantiate();

    const auto witnesses = copy->GetComponentsInChildren<Witness>();
    EXPECT_EQ(witnesses.at(0)->m_Other, witnesses.at(1));
    EXPECT_EQ(witnesses.at(1)->m_Object, copy);
    EXPECT_EQ(witnesses.at(0)->m_Object, outside);
}

TEST(SceneObject, FindPassesOverAnInactiveNamesake) {
    test::TestEngine engine;
    engine.Spawn(R"({"name": "a", "children": [{"name": "b", "active": false}, {"name": "b", "tag": "Wanted"}]})");
    EXPECT_EQ(SceneObject::Find("a/b")->Tag(), "Wanted");
}

TEST(Transform, KeepsItsWorldPlaceUnderANewParentAndRefusesACycle) {
    test::TestEngine engine;
    Transform& parent =
        engine.Spawn(R"({"name": "p", "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]})")
            ->GetTransform();
    Transform& child =
        engine.Spawn(R"({"name": "c", "position": [5, 0, 0], "rotation": [30, 40, 50]})")->GetTransform();

    child.SetParent(parent);

    // The child is 4 to the right of the parent. The parent's scale of 2 halves that, and undoing
    // its quarter turn about y takes the x axis to z, which gives (0, 0, 2).
    EXPECT_LT(glm::distance(child.LocalPosition(), Vector3(0, 0, 2)), 1e-5);
    EXPECT_LT(glm::distance(ToEuler(child.Rotation()), Vector3(30, 40, 50)), 1e-3);
    EXPECT_EQ(child.LocalScale(), Vector3(0.5));
    EXPECT_EQ(SceneObject::Find("/p/c").Get(), &child.Owner());
    EXPECT_FALSE(SceneObject::Find("/c"));
    EXPECT_THROW(parent.SetParent(child), base::Error);
}

TEST(Scenes, ASingleLoadReplacesAllButWhatIsKept) {
    WitnessEngine engine({.files = {{"scenes/Main.scene.json", R"({"objects": [{"name": "gone"}, {"name": "kept"}]})"},
                                    {"scenes/Extra.scene.json", R"({"objects": [{"name": "extra"}]})"}}});
    Scenes& scenes = Scenes::Instance();
    scenes.LoadNow("Main", LoadSceneMode::Single);
    SceneObject::Find("kept")->KeepAcrossScenes();
    scenes.LoadAsync("Extra", LoadSceneMode::Additive);
    // LoadAsync has done its work after one step. The additive load leaves "gone" in place; the
    // single one below removes it but not "kept".
    engine.Step();
    EXPECT_TRUE(SceneObject::Find("gone") && SceneObject::Find("extra"));

    scenes.LoadAsync("Extra", LoadSceneMode::Single);
    engine.Step();

    EXPECT_EQ(scenes.All().size(), 1u);
    EXPECT_FALSE(SceneObject::Find("gone"));
    EXPECT_TRUE(SceneObject::Find("kept") && SceneObject::Find("extra"));
}

TEST(Scenes, ABrokenFileIsNamedAndChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Nope"})", "objects[0].components[0].type: unknown component \"Nope\""},
        {R"({"type": "Witness", "m_Nope": 1})", "components[0].m_Nope: unknown field"},
        {R"({"type": "Witness", "m_Object": "x/y"})", "there is no object \"x/y\""},
        {R"({"type": "Witness", "m_Other": {"asset": "a.txt"}})", "this is not a Witness"},
        {R"({"type": "Witness", "m_Object": {"asset": "loop.template.json"}})", "refers to itself"},
    };
    for (const auto& [component, message] : cases) {
        // Doubled braces are fmt's way to write plain ones. The same node serves the scene and the
        // template, so in the last case the template refers to itself.
        const std::string node = fmt::format(R"({{"components": [{}]}})", component);
        WitnessEngine engine({.files = {{"scenes/Bad.scene.json", R"({"objects": [)" + node + "]}"},
                                        {"resources/loop.template.json", node},
                                        {"resources/a.txt", "a"}}});
        const Handle<SceneObject> present = SceneObject::Create();

        Scenes::Instance().LoadAsync("Bad", LoadSceneMode::Single);
        engine.Step();

        EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr(message)));
        // A single load would have removed this object, had it gone through.
        EXPECT_THAT(FindAll<SceneObject>(), ElementsAre(present));
    }
}

TEST(Preferences, AnyBytesSurviveAPauseAndAQuit) {
    const test::TempFolder data;
    // The length is given since the text holds a zero byte. The "%41" would come back as "A" if a
    // percent sign were read as an escape.
    const std::string bytes("\xff\0\"%41\\", 7);
    {
        test::TestEngine engine({.dataFolder = data.Path()});
        Preferences::Instance().SetString(bytes, bytes);
        // Pausing writes the file at once; the two numbers set after it must be on the disk by the
        // time the engine ends with the block.
        engine.App().SetPaused(true);
        EXPECT_TRUE(std::filesystem::exists(data / "preferences.json"));
        Preferences::Instance().SetInt("int", INT32_MIN);
        Preferences::Instance().SetFloat("float", INFINITY);
    }
    const test::TestEngine engine({.dataFolder = data.Path()});
    EXPECT_EQ(Preferences::Instance().GetString(bytes), bytes);
    EXPECT_EQ(Preferences::Instance().GetInt("int"), INT32_MIN);
    EXPECT_EQ(Preferences::Instance().GetFloat("float"), INFINITY);
    EXPECT_EQ(Preferences::Instance().GetString("int", "other kind"), "other kind");
}

TEST(Preferences, ADamagedFileIsSetAsideAndNotOverwritten) {
    const test::TempFolder data;
    data.Write("preferences.json", R"([{"key": "gold", "int": 5}, {"ke)");
    // The first name for a damaged file is taken, so the next one has to go to "damaged2" and
    // leave the earlier one as it was.
    data.Write("preferences.json.damaged", "an earlier one");
    test::TestEngine engine({.dataFolder = data.Path()});

    Preferences::Instance().SetInt("new", 1);
    Preferences::Instance().Save();

    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("set aside")));
    EXPECT_THAT(base::ReadFile(data / "preferences.json.damaged2"), HasSubstr("gold"));
    EXPECT_EQ(base::ReadFile(data / "preferences.json.damaged"), "an earlier one");
}

}  // namespace
}  // namespace adit::engine
