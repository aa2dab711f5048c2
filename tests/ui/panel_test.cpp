/*
 * Drives UI panels, elements, sprites and the main camera's render target through a running test
 * game, mostly from Lua chunks, and checks states, pixels, sound, errors and callback order.
 * PanelContent() packs the templates, and the fixture spawns a screen with floors and defines the
 * Lua helpers Told and Open. Open leaves its results in the globals id, found and panel, which
 * later chunks of the same test read. Callbacks append to one Lua log that Heard() empties, so
 * each check sees what came since the last one. Time passes in frames of 1/32 s, which the delays
 * and counts below rely on.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "assets/asset_terminal.h"
#include "engine/asset_bundle.h"
#include "engine/audio/audio_output.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/scenes.h"
#include "engine/world.h"
#include "support/player.h"
#include "support/sounds.h"
#include "support/test_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_scheduler.h"

namespace adit::ui {
namespace {

using engine::Handle;
using engine::Pixel;
using engine::SceneObject;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The colour of the Icon_Gold picture, so finding this pixel on the display means that the Shop
// panel's image was drawn there.
constexpr Pixel kGold{255, 200, 0, 255};

// Both arguments are spliced into the JSON as they are and must begin with a comma when not empty.
// `properties` lands inside the UIPropertyData component, while `more` lands beside "components",
// where keys such as "children", "layer" and "active" belong.
std::string Template(const std::string& properties, const std::string& more = "") {
    return R"({"components": [{"type": "UIRect", "anchor": "Stretch"}, {"type": "UIPropertyData")" + properties + "}]" +
           more + "}";
}

// Several templates are wrong on purpose. Broken has the unknown key "flor", Torn shows a PNG cut
// off after 40 bytes, and Note_uipkg is a text file. Plain has no UIPropertyData at all, and Gap
// and High name floors that the fixture's screen lacks.
test::Content PanelContent() {
    return test::Packed(
        test::WithLaunchSources({
            {"bundles/ui/panels/Plain_uipkg.template.json", R"({"components": [{"type": "UIRect"}]})"},
            {"bundles/ui/panels/Shop_uipkg.template.json",
             Template(R"(, "floor": 2, "useStack": true, "Data": [{"object": "Buy", "component": "Button"}])",
                      R"(, "children": [{"name": "Buy", "components": [
                          {"type": "UIRect", "anchor": "BottomLeft", "size": [100, 40]}, {"type": "Button"},
                          {"type": "Image", "sprite": {"atlas": "VQ_Icon_atlaspkg", "name": "Icon_Gold"}}]}])")},
            {"bundles/ui/panels/Film_uipkg.template.json", Template(R"(, "rootE": "Movie")")},
            {"bundles/ui/panels/Gap_uipkg.template.json", Template(R"(, "floor": 7)")},
            {"bundles/ui/panels/High_uipkg.template.json", Template(R"(, "floor": 10)")},
            {"bundles/ui/panels/Model_uipkg.template.json", Template("", R"(, "layer": "moudleUI")")},
            {"bundles/ui/panels/Asleep_uipkg.template.json", Template("", R"(, "active": false)")},
            {"bundles/ui/panels/Broken_uipkg.template.json", Template(R"(, "flor": 1)")},
            {"bundles/ui/panels/Torn_uipkg.template.json",
             Template("",
                      R"(, "children": [{"components": [{"type": "Image", "sprite": "assets/ui/panels/torn.png"}]}])")},
            {"bundles/ui/panels/torn.png", engine::Bitmap(4, 4, kGold).ToPng().substr(0, 40)},
            {"bundles/ui/panels/Note_uipkg.txt", "not a template"},
            {"bundles/ui/panels/itemrow_uipkg.template.json", Template("", R"(, "scale": [2, 2, 2])")},
            {"bundles/ui/icons/gold.png", engine::Bitmap(4, 4, kGold).ToPng()},
            {"bundles/ui/sounds/ding.wav", test::SteadyWav(1, 0.25f)},
            {"bundles/ui/icons/VQ_Icon_atlaspkg.atlas.json",
             R"({"sprites": {"Icon_Gold": "assets/ui/icons/gold.png"}})"},
        }),
        {.settings = {{"layers", "moudleUI"}}});
}

/// `Told(name, callbacks)` gives a table whose callbacks write to a log, which Heard() takes.
class Panels : public testing::Test {
protected:
    // The floors are uneven on purpose: floor_2_top lies inside FLOOR_1, a second object is called
    // Floor_2 but has no rectangle, and Floor_x has no number. The member `game` is built before
    // this body runs, so it can be used here.
    Panels() {
        game.Spawn(R"({"name": "Screen", "components": [{"type": "Canvas"}, {"type": "EventSystem"}], "children": [
            {"name": "Root", "components": [{"type": "UIRect", "anchor": "Stretch"}, {"type": "PanelRoot", "m_SetFloor": 1}],
             "children": [
                {"name": "FLOOR_1", "components": [{"type": "UIRect", "anchor": "Stretch"}], "children": [
                    {"name": "floor_2_top", "components": [{"type": "UIRect", "anchor": "Stretch"}]}]},
                {"name": "Floor_2"}, {"name": "Floor_x"}]}]})");
        // Told makes one function for each word in `callbacks`, and each writes "name.callback" to
        // the log. Log and helpers are globals because later chunks use them. Errors quote lines
        // of a chunk counted from its opening quote, so moving the OpenPanel call in Open changes
        // the "script:12" that a test below expects.
        game.Run(R"(
            UIManager, log = ScriptHost.UIManager, {}
            function Told(name, callbacks)
                local module = {}
                for callback in callbacks:gmatch("%S+") do
                    module[callback] = function() log[#log + 1] = name .. "." .. callback end
                end
                return module
            end
            GameManager = { UIManager = Told("UIManager", "OnPanelOpenSuccess OnPanelOpenFailure OnPanelDestroy") }
            function Open(name)
                id = UIManager.OpenPanel(name)
                found, panel = UIManager.TryGetPanelBehaviour(id)
            end)");
    }

    // Reads and empties the log in one chunk, so a second call returns just what was written after
    // the first.
    std::string Heard() { return game.Run("local heard = table.concat(log, ' ') log = {} return heard"); }

    // Asks the root named "UI", which has to exist, since the result is dereferenced without a
    // check.
    static std::vector<int32_t> OnFloor(int floor) { return UIManager::TryGetPanelRoot("UI")->PanelsOn(floor); }

    // Built anew for each test, as the fixture is, so no panel or Lua global is handed from one
    // test to the next.
    test::TestGame game{PanelContent()};
};

// Follows one click from the display to the script and on to the audio output. The listener both
// plays a sound and closes the panel whose button is being clicked, so the panel has to survive
// its own callback.
TEST_F(Panels, APanelIsSeenAndAClickOnItsButtonRunsTheScriptWhichIsHeard) {
    // AudioTools gets its sources as children found by name: one MusicSource, then SoundSource0 to
    // SoundSource8 and WorkerSound0 to WorkerSound8, 19 in all.
    std::string sources = R"({"name": "MusicSource", "components": [{"type": "AudioSource"}]})";
    for (int i = 0; i < 9; ++i)
        for (const char* bank : {"SoundSource", "WorkerSound"})
            sources += fmt::format(R"(, {{"name": "{}{}", "components": [{{"type": "AudioSource"}}]}})", bank, i);
    game.Spawn(R"({"name": "AudioTools", "components": [{"type": "AudioTools"}], "children": [)" + sources + "]}");
    // Sound goes to memory instead of a device, so the test can read the samples back.
    engine::AudioOutput::Instance().RenderToMemory(test::kSoundFrequency);
    // Renders a block and looks at its last sample. The sound is a steady level, so a single
    // sample tells whether it plays.
    const auto heard = [] { return engine::AudioOutput::Instance().Render(256).back(); };

    // Shop's property data holds one object, the button at index 0, so both 1 and -1 have to give
    // nil and not an error. OnPanelOpenSuccess is replaced to keep its arguments for the check
    // below.
    game.Run(R"(
        Shop = { OnCreate = function(object)
            local properties = object:GetComponent("UIPropertyData")
            properties:Get(0).onClick:AddListener(function()
                host:PlaySound("ding", false)
                UIManager.ClosePanel(object.instanceId, false, 0)
            end)
            assert(properties:Get(1) == nil and properties:Get(-1) == nil)
        end }
        function GameManager.UIManager.OnPanelOpenSuccess(...) opened = { ... } end
        Open("Shop"))");
    game.Step();
    // State 2 is an open panel. The second argument of OnPanelOpenSuccess is the same id that
    // OpenPanel returned.
    EXPECT_EQ(game.Run("return opened[1], opened[2] == id, opened[3], UIManager.GetPanelState(id)"),
              "Shop, true, true, 2");
    // The button is 100 by 40 at the bottom left corner and so covers x 0 to 99 and y 0 to 39. The
    // pixel (99, 39) is its last one, and (100, 39) lies just outside.
    EXPECT_EQ(engine::Display::Instance().Draw().At(99, 39), kGold);
    EXPECT_NE(engine::Display::Instance().Draw().At(100, 39), kGold);

    // Silence before the click shows that the sound heard afterwards comes from it.
    EXPECT_EQ(heard(), 0);

    test::Player(game).Click({50, 20});
    // State 0 means that the id is no longer known, and TryGetPanelBehaviour then gives false and
    // nil.
    EXPECT_EQ(game.Run("return UIManager.GetPanelState(id), UIManager.TryGetPanelBehaviour(id)"), "0, false, nil");
    EXPECT_NE(engine::Display::Instance().Draw().At(99, 39), kGold);
    // 0.25 is the level that ding.wav was made with, so it has to arrive unscaled.
    EXPECT_FLOAT_EQ(heard(), 0.25f);
}

// The module and its base share the callbacks between them. Where both have OnCreate, the module's
// runs and the base's does not; OnActivate, OnStart and OnDispose come from the base. Plain's
// OnShow and OnHide are there to prove that they stay unheard beside OnActivate and OnDeactivate.
TEST_F(Panels, TheModuleAndItsBaseHearThePanelsLifeInOrder) {
    game.Run(R"(
        Plain = Told("Plain", "OnCreate OnShow OnDeactivate OnHide")
        BasePlain = Told("Base", "OnCreate OnActivate OnStart OnDispose")
        Open("Plain"))");
    game.Step();
    EXPECT_EQ(Heard(), "Plain.OnCreate Base.OnActivate UIManager.OnPanelOpenSuccess Base.OnStart");

    // Hiding and showing again leaves one OnDeactivate and one OnActivate in the log, without a
    // second OnCreate or OnStart.
    EXPECT_EQ(
        game.Run("panel:OnHidePanel() local active = panel:IsPanelActiveSelf() panel:OnShowPanel() return active"),
        "false");
    // With false as its second argument ClosePanel leaves the panel in state 3, closing, until the
    // next frame. OnDeactivate, OnDispose and OnPanelDestroy then follow in that order.
    EXPECT_EQ(game.Run("UIManager.ClosePanel(id, false, 0) return UIManager.GetPanelState(id)"), "3");
    game.Step();
    EXPECT_EQ(Heard(), "Plain.OnDeactivate Base.OnActivate Plain.OnDeactivate Base.OnDispose UIManager.OnPanelDestroy");
}

// Opens templates that differ in floor, root and layer, and then changes the scene to see which of
// the panels outlive it.
TEST_F(Panels, ATemplatesPropertiesChooseItsFloorLayerAndLifetime) {
    // The Lua chunk yields the parent's name, or nil for a panel without a parent, and the layer
    // number.
    const auto open = [&](const std::string& name) {
        return game.Run("Open('" + name + "') local parent = panel.transform.parent " +
                        "return parent and parent.name, panel.sceneObject.layer");
    };
    EXPECT_EQ(open("Plain"), "FLOOR_1, 5");
    // Floor 2 is the nested floor_2_top and not the Floor_2 beside FLOOR_1.
    EXPECT_EQ(open("Shop"), "floor_2_top, 5");
    EXPECT_EQ(open("Model"), "FLOOR_1, 8");
    // Floor 7 does not exist on the screen, yet the panel opens, without a parent and without an
    // error. Film asks for the root "Movie", which is not there either, and keeps layer 0.
    EXPECT_EQ(open("Gap"), "nil, 5");
    EXPECT_EQ(open("Film"), "nil, 0");
    EXPECT_EQ(open("High"), "nil, 5");
    EXPECT_THAT(game.TakeErrors(), ElementsAre("script:12: floor >= m_FloorTransformList.Count"));
    UIManager::ClosePanelByName("High", true, 0);
    // Closing a panel on that floor reports one error again.
    EXPECT_EQ(game.TakeErrors().size(), 1);

    // A single load replaces the scene. Film is found afterwards and Gap is not, and floor 7 may
    // keep no entry for the panel that went with the scene.
    engine::Scenes::Instance().LoadNow("LaunchScene", engine::LoadSceneMode::Single);
    EXPECT_TRUE(SceneObject::Find("Film"));
    EXPECT_FALSE(SceneObject::Find("Gap"));
    EXPECT_THAT(OnFloor(7), IsEmpty());
}

// Floor_0 is spawned with a CanvasGroup but no UIRect. Film finds this root because its rootE
// equals the root's m_TypeE, and it has to land on the root's one floor.
TEST_F(Panels, AFloorThatGetsItsRectangleLateStillTakesPanels) {
    const Handle<SceneObject> root = game.Spawn(R"({"components": [{"type": "PanelRoot", "m_TypeE": "Movie"}],
        "children": [{"name": "Floor_0", "components": [{"type": "CanvasGroup"}]}]})");

    game.Run("Open('Film')");

    EXPECT_TRUE(root->GetTransform().Find("Floor_0/Film"));
}

// Covers four ways to fail: no such template, a template with an unknown key, a picture that
// cannot be read, and an asset of another type. OpenPanel returns 0 in each case, and the reason
// goes to OnPanelOpenFailure.
TEST_F(Panels, AMissingOrBrokenTemplateIsReportedWithWhyAndOpensNothing) {
    game.Run("function GameManager.UIManager.OnPanelOpenFailure(name, why) log[#log + 1] = name .. ': ' .. why end");
    EXPECT_EQ(game.Run("return UIManager.OpenPanel('Nowhere'), UIManager.OpenPanel('Broken')"), "0, 0");
    // Kept in a variable because Heard() empties the log, and three checks look at the same text.
    const std::string heard = Heard();
    EXPECT_THAT(heard, HasSubstr("Nowhere: there is no panel \"Nowhere\": no template is named Nowhere_uipkg; the "
                                 "nearest is \"Model\""));
    EXPECT_THAT(heard, HasSubstr("Broken: cannot load the asset \"assets/ui/panels/broken_uipkg.template.json\""));
    EXPECT_THAT(heard, HasSubstr("flor"));
    // The bad key is also written as an error, beside what the callback hears. TakeErrors empties
    // the list, so the checks further down start afresh.
    EXPECT_THAT(game.TakeErrors(), Contains(testing::AllOf(HasSubstr("broken_uipkg"), HasSubstr("flor"))));

    // The template failed before, and is not loaded again: the panel still hears why.
    assets::AssetTerminal terminal;
    // Loading runs over several frames, so the test waits for the handle to finish before it looks
    // at the fault and its errors.
    const assets::AssetHandlePtr torn = terminal.RequestAssetAsync("Torn_uipkg");
    game.RunUntil([&] { return !torn->KeepWaiting(); });
    EXPECT_TRUE(torn->IsFaulted());
    EXPECT_THAT(game.TakeErrors(), Contains(testing::AllOf(HasSubstr("torn_uipkg"), HasSubstr("panels/torn.png: "))));
    // Opening Plain in the same chunk shows that a failed panel does not keep the next one from
    // opening.
    EXPECT_EQ(game.Run("return UIManager.OpenPanel('Torn'), UIManager.OpenPanel('Plain') > 0"), "0, true");
    EXPECT_THAT(Heard(),
                testing::AllOf(testing::StartsWith("Torn: cannot load the asset"), HasSubstr("panels/torn.png: ")));
    // The fault was logged when the terminal loaded the template. Opening the panel may tell the
    // callback again but must not log it a second time.
    EXPECT_THAT(game.TakeErrors(), IsEmpty());

    EXPECT_EQ(game.Run("return UIManager.OpenPanel('Note')"), "0");
    EXPECT_EQ(Heard(), "Note: Note_uipkg is no template but a TextAsset");
}

// Runs 15 rounds, five callbacks by three ways of closing: at once, deferred, and after 0.1 s. In
// each, the callback opens Shop and closes its own panel.
TEST_F(Panels, APanelMayCloseItselfAndOpenAnotherFromAnyCallback) {
    for (const char* callback : {"OnCreate", "OnActivate", "OnStart", "OnDeactivate", "OnDispose"})
        for (const char* how : {"true, 0", "false, 0", "true, 0.1"}) {
            SCOPED_TRACE(fmt::format("{}: {}", callback, how));
            // The global id is set only once OpenPanel has returned, too late for a callback that
            // runs during the call, so OnCreate stores the panel's id in `own`. When OnCreate is
            // itself the callback under test, the wrapper runs the earlier function first through
            // `before`, so `own` is set there too. Doubled braces are literal ones for fmt.
            game.Run(fmt::format(R"(
                local own
                Plain = {{ OnCreate = function(object) own = object.instanceId end }}
                local before = Plain.{0} or function() end
                function Plain.{0}(object)
                    before(object)
                    other = UIManager.OpenPanel("Shop")
                    UIManager.ClosePanel(own, {1})
                end
                Open("Plain"))",
                                 callback, how));
            game.Step();
            // OnDeactivate and OnDispose do not come from opening alone, so the panel is hidden or
            // closed to bring them about. The comparison goes through std::string because two char
            // pointers would compare by address.
            if (callback == std::string("OnDeactivate")) game.Run("panel:OnHidePanel()");
            if (callback == std::string("OnDispose")) game.Run("UIManager.ClosePanel(id, true, 0)");
            // Five frames are about 0.16 s, enough for the delay of 0.1 s to run out.
            game.Step(5);

            // The inner parentheses cut TryGetPanelBehaviour's two results down to the first.
            // Shop, opened from within the callback, has to stay open in state 2.
            EXPECT_EQ(game.Run("return UIManager.GetPanelState(id), (UIManager.TryGetPanelBehaviour(id)), "
                               "UIManager.GetPanelState(other)"),
                      "0, false, 2");
            EXPECT_THAT(OnFloor(1), IsEmpty());
        }
}

// Plain's OnDispose raises an error, and Asleep's template is inactive. Neither may leave an entry
// in the state table or on the floor.
TEST_F(Panels, NoEntryOutlivesAPanelWhoseScriptFailsOrThatWasNeverShown) {
    // OnPanelDestroy is taken away so that its absence is reported as well. Two panels close, and
    // exactly two errors are expected, one for the failed OnDispose and one for the missing
    // callback.
    game.Run(
        "Plain = { OnDispose = function() error('dispose failed') end } GameManager.UIManager.OnPanelDestroy = nil");
    for (const std::string name : {"Plain", "Asleep"})
        EXPECT_EQ(game.Run("Open('" + name + "') UIManager.ClosePanel(id, true, 0) return UIManager.GetPanelState(id)"),
                  "0");
    EXPECT_THAT(OnFloor(1), IsEmpty());
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("dispose failed"), HasSubstr("OnPanelDestroy>不存在!")));
}

// Destroying the component runs OnHide, which closes the panel in the middle of that destruction.
// OnDispose and OnPanelDestroy must each still come exactly once. OnHide closes the panel and logs
// nothing, and as no frame has run, no OnPanelOpenSuccess is in the log.
TEST_F(Panels, APanelThatLosesItsComponentAndThenItsObjectIsStillReportedGone) {
    game.Run(R"(
        Plain = Told("Plain", "OnDispose")
        function Plain.OnHide() UIManager.ClosePanel(id, true, 0) end
        Open("Plain")
        Engine.Object.DestroyImmediate(panel))");

    EXPECT_EQ(Heard(), "Plain.OnDispose UIManager.OnPanelDestroy");
}

// The delay of 0.5 s is 16 frames. After 15 the panel is still closing, in state 3, and the
// sixteenth ends it, although it was hidden right after the close was asked for.
TEST_F(Panels, ADelayedCloseWaitsAndAlsoEndsAHiddenPanel) {
    game.Run("Open('Plain') UIManager.ClosePanel(id, true, 0.5) panel:OnHidePanel()");
    game.Step(15);
    EXPECT_EQ(game.Run("return UIManager.GetPanelState(id)"), "3");
    game.Step();
    EXPECT_EQ(game.Run("return UIManager.GetPanelState(id)"), "0");
}

// Covers the function run each frame and the timed ones, with and without a name, cancelled,
// cleared, and refused for an empty name.
TEST_F(Panels, FunctionsRunEachFrameOrOnceAfterAWhile) {
    // The update removes itself during its third call, so the counter has to stay at 3 over the 32
    // frames. The timer `loose` has no name and is allowed, whereas an empty name is an error.
    game.Run(R"(
        Open("Plain")
        calls = Told("timed", "a b c loose")
        frames = 0
        panel:ReigsterUpdate(function() frames = frames + 1 if frames == 3 then panel:RemoveUpdate() end end)
        panel:TimedInvoke(calls.loose, 0.3)
        panel:TimedInvoke(calls.a, 0.1, "a")
        panel:TimedInvoke(calls.b, 0.1, "b")
        panel:CancelTimedInvoke("b")
        panel:TimedInvoke(calls.c, 0.1, ""))");
    // 32 frames are one second, well past both delays. `a` comes before `loose` since 0.1 s ends
    // before 0.3 s, though `loose` was registered first.
    game.Step(32);
    EXPECT_EQ(Heard(), "UIManager.OnPanelOpenSuccess timed.a timed.loose");
    EXPECT_EQ(game.Run("return frames"), "3");

    // Clearing drops both timers that would call `c`. After it the name 'a' can be used again, and
    // `b` is heard under it.
    game.Run(
        "panel:TimedInvoke(calls.c, 0.1, 'a') panel:TimedInvoke(calls.c, 0.1, 'c') panel:ClearTimedInvokes() "
        "panel:TimedInvoke(calls.b, 0.1, 'a')");
    game.Step(32);
    EXPECT_EQ(Heard(), "timed.b");
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre("script:10: InvokeName is empty", "script:1: Invoke is duplicate : name = a"));
}

// An ordinary LuaBehaviour finds the table Cart through its object's name. Here OnShow and OnHide
// are heard, unlike for the panel above.
TEST_F(Panels, APlainBehaviourTellsTheModuleOfItsObjectsName) {
    game.Run(R"(
        Cart = Told("Cart", "OnCreate OnStart OnShow OnHide OnDispose late")
        cart = Engine.SceneObject("Cart")
        cart:AddComponent("LuaBehaviour"):TimedInvoke(Cart.late, 0.1, "late"))");
    game.Step();
    // One frame has passed since the timer of 0.1 s was set, so it is still waiting when the
    // object goes. Ten more frames are about 0.3 s, and "late" must not turn up in the log.
    game.Run("Engine.Object.Destroy(cart)");
    game.Step(10);
    EXPECT_EQ(Heard(), "Cart.OnCreate Cart.OnShow Cart.OnStart Cart.OnHide Cart.OnDispose");
}

// An element reports to the table handed to CreateElement, not to a global found by name. OnCreate
// is replaced by a method that keeps the element, so it is missing from the log.
TEST_F(Panels, AnElementCallsItsTable) {
    // OnCreate runs before CreateElement returns, since the next line already uses row.element,
    // and the element is still inactive at that time. The template's scale is 2, but SetParent has
    // to leave it at 1 with its position at 0.
    EXPECT_EQ(game.Run(R"(
        row = Told("row", "OnActivate OnStart OnDeactivate OnDispose OnCreateFailure")
        function row:OnCreate(element) self.element, self.shown = element, element:IsElementActiveSelf() end
        UIManager.CreateElement("ItemRow", row)
        row.element:SetParent(Engine.SceneObject.Find("FLOOR_1").transform)
        local transform = row.element.transform
        return row.shown, row.element.name, transform.localScale.x, transform.localPosition.x)"),
              "false, ItemRow, 1, 0");
    game.Step();
    game.Run("row.element:OnReleaseElement(true)");
    EXPECT_EQ(Heard(), "row.OnActivate row.OnStart row.OnDeactivate row.OnDispose");

    // Releases the element inside its own OnCreate, before CreateElement has finished, and no
    // element may remain counted.
    game.Run(
        "UIManager.CreateElement('ItemRow', { OnCreate = function(_, element) element:OnReleaseElement(true) end })");
    EXPECT_EQ(UIManager::ElementCount(), 0);

    // A template that does not exist is told to the table's OnCreateFailure. Without a table there
    // is nobody to tell, so that case becomes an error.
    game.Run("UIManager.CreateElement('Nowhere', row) UIManager.CreateElement('ItemRow', nil)");
    EXPECT_EQ(Heard(), "row.OnCreateFailure");
    EXPECT_THAT(game.TakeErrors(), Contains("script:1: CreateElement => luaTable can not be null!"));
}

// Creates one copy with `stays` true and one with false. Keeping its size in the world, a copy of
// scale 2 under a parent of scale 4 gets the local scale 2 / 4 = 0.5. The other copy gets scale 1,
// not the template's 2.
TEST_F(Panels, ALooseCopyGoesUnderItsParentOnBothPaths) {
    EXPECT_EQ(game.Run(R"(
        local parent = Engine.SceneObject("Shelf").transform
        parent.localScale = Engine.Vector3(4, 4, 4)
        for _, stays in ipairs { true, false } do
            UIManager.CreateTemplateWithParent("ItemRow", parent, stays, function(copy) last = copy.name end)
        end
        return last, parent:GetChild(0).localScale.x, parent:GetChild(1).localScale.x)"),
              "ItemRow, 0.5, 1");
}

// The second call passes an ordinary texture, which must leave the camera's target as it was.
// Removing the render texture then leaves the camera without a target.
TEST_F(Panels, TheMainCameraDrawsIntoARenderTextureOnly) {
    const auto camera =
        game.Spawn(R"({"tag": "MainCamera", "components": [{"type": "Camera"}]})")->GetComponent<engine::Camera>();
    const auto target = engine::Create<engine::RenderTexture>();
    UIManager::AppendMainCameraRenderTexture(target);
    UIManager::AppendMainCameraRenderTexture(engine::Create<engine::Texture>(engine::Bitmap()));
    EXPECT_EQ(camera->targetTexture, target);
    game.Run("UIManager.RemoveMainCameraRenderTexture()");
    EXPECT_FALSE(camera->targetTexture);
}

// Two panels fail in each frame, so the test also shows that failures are counted for each panel
// by itself. At 32 frames a second the first second gives one full report and 31 counted repeats,
// and later ones give 32 each.
TEST_F(Panels, AnUpdateThatFailsEachFrameIsWrittenInFullOnceAndThenCountedEachSecondWhileListenersHearEachFailure) {
    // The log is echoed to stderr, where the test captures it. The echo is switched off again
    // below, as the hub is shared by the whole process.
    base::LogHub::Instance().SetEcho(true);
    testing::internal::CaptureStderr();
    // Opens the panel and keeps it in a Lua global of its own name, so that the chunks below can
    // stop either update by itself.
    const auto fail = [&](const std::string& name) {
        game.Run(
            fmt::format("Open('{0}') {0} = panel {0}:ReigsterUpdate(function() error('the update fails') end)", name));
    };
    fail("Plain");
    fail("Film");
    game.Step(64);
    // Film stops after 64 frames while Plain goes on for another 64.
    game.Run("Film:RemoveUpdate()");
    game.Step(64);
    game.Run("Plain:RemoveUpdate()");
    // One second without any failure, so that the last count of Plain can still be written.
    game.Step(32);
    // Back after a pause.
    game.Run("Film:ReigsterUpdate(function() error('the update fails') Film:RemoveUpdate() end)");
    game.Step();
    const std::string written = testing::internal::GetCapturedStderr();
    base::LogHub::Instance().SetEcho(false);

    std::map<std::string, std::vector<std::string>> lines;
    // Sorts the lines by panel. A line with " more times in 1.0 s: " is cut down to its number,
    // the text between "] " and " more", such as "31"; any other counts as "whole".
    for (const std::string& line : base::Split(written, '\n'))
        for (const std::string name : {"Plain", "Film"})
            if (line.find('"' + name + "\": script:1: the update fails") != std::string::npos)
                lines[name].push_back(line.find(" more times in 1.0 s: ") == std::string::npos
                                          ? "whole"
                                          : line.substr(line.find("] ") + 2, line.find(" more") - line.find("] ") - 2));
    // Plain failed in 128 frames: 1 + 31 + 32 + 32 + 32. Film failed in 64, 1 + 31 + 32, and once
    // more after its pause, which is written in full again.
    EXPECT_THAT(lines["Plain"], ElementsAre("whole", "31", "32", "32", "32"));
    EXPECT_THAT(lines["Film"], ElementsAre("whole", "31", "32", "whole"));
    // The traceback belongs to the full reports alone: one for Plain and two for Film.
    EXPECT_EQ(std::ranges::count(base::Split(written, '\n'), "stack traceback:"), 3) << written;

    // Limiting the written lines must not limit what listeners get, so the errors gathered here
    // number 128 and 64 + 1.
    const std::vector<std::string> heard = game.TakeErrors();
    const auto heardFrom = [&](const std::string& name) {
        return std::ranges::count_if(heard,
                                     [&](const std::string& error) { return error.find(name) != std::string::npos; });
    };
    EXPECT_EQ(heardFrom("Plain"), 128);
    EXPECT_EQ(heardFrom("Film"), 65);
}

// The part of a sprite's name before the underscore chooses the atlas, so Icon_Gold is looked up
// in VQ_Icon_atlaspkg.
TEST_F(Panels, SpritesAreFoundByTheirPrefix) {
    game.Run("image = Engine.SceneObject():AddComponent('Image')");
    EXPECT_EQ(game.Run("return image:SetSprite('Icon_Gold'), image.sprite.name"), "true, Icon_Gold");
    // Four refusals: an empty name, a path in place of a name, a prefix without an atlas, and an
    // atlas without the sprite.
    const std::pair<std::string, std::string> refused[] = {
        {"", "spriteName is null !!!"},
        {"assets/art/ruby.png",
         " SpriteName [assets/art/ruby.png] 不符合命名规范 (a sprite's name is Prefix_Name, of the atlas "
         "VQ_Prefix_atlaspkg. A picture gets a name in an atlas: a bundle's file VQ_Prefix_atlaspkg.atlas.json of "
         "{\"sprites\": {\"Prefix_Name\": \"assets/art/ruby.png\"}} shows it as Prefix_Name)"},
        {"Hero_1", " Atlas [VQ_Hero_atlaspkg] 请求失败 (there is no such atlas; the nearest is \"VQ_Icon_atlaspkg\")"},
        {"Icon_Coal",
         " Sprite [Icon_Coal] 请求失败 (the atlas VQ_Icon_atlaspkg has no such sprite; the nearest is "
         "\"Icon_Gold\")"},
    };
    for (const auto& [name, error] : refused) {
        // A refused name returns false and leaves the sprite that was set before.
        EXPECT_EQ(game.Run("return image:SetSprite('" + name + "'), image.sprite.name"), "false, Icon_Gold");
        EXPECT_THAT(game.TakeErrors(), Contains("script:1: " + error));
    }
}

// Nothing in the test holds the preloading atlases, so their bundle stays loaded only if the
// program itself keeps it.
TEST_F(Panels, ThePreloadingAtlasesStayLoadedUntilTheNextRelaunch) {
    // Counts the loaded bundles of that name, so that a second copy would show up as well as a
    // missing one.
    const auto preloading = [] {
        const auto loaded = engine::AssetBundle::AllLoaded();
        return std::ranges::count_if(loaded, [](const Handle<engine::AssetBundle>& bundle) {
            return bundle->Name() == "bundles/ui/atlas/preloading/preloading";
        });
    };
    for (int round = 0; round < 3; ++round) assets::AssetScheduler::Instance().GarbageCollection();
    EXPECT_EQ(preloading(), 1);

    engine::Scenes::Instance().LoadNow("LaunchScene", engine::LoadSceneMode::Additive);
    // The relaunch goes on over several frames. Once it is through, the bundle has to be loaded
    // exactly once again.
    game.RunUntilEntered();
    EXPECT_EQ(preloading(), 1);
}

// The scene is loaded additively, unlike the single load above. The panel has an update registered
// and the element was never released, so the relaunch meets both still in use.
TEST_F(Panels, ARelaunchClearsPanelsElementsAndSpritesButKeepsTheRoots) {
    game.Run(
        "Shop = Told('Shop', 'OnDispose') Open('Shop') panel:ReigsterUpdate(Shop.OnDispose) "
        "UIManager.CreateElement('ItemRow', {}) entered = false");
    const Handle<engine::Sprite> sprite = UIScheduler::Instance().RequestSprite("Icon_Gold");

    engine::Scenes::Instance().LoadNow("LaunchScene", engine::LoadSceneMode::Additive);
    game.RunUntilEntered();
    // The sprite's handle turns false once its object is destroyed, although the test still holds
    // the handle.
    EXPECT_FALSE(SceneObject::Find("Shop") || SceneObject::Find("ItemRow") || sprite);
    // Reads through the root "UI", which therefore has to have outlived the relaunch.
    EXPECT_THAT(OnFloor(2), IsEmpty());
    EXPECT_TRUE(UIScheduler::Instance().RequestSprite("Icon_Gold"));
}

// The listener holds the panel's object, and the object's button holds the listener. Such a circle
// is freed only if closing the panel lets go of one side.
TEST_F(Panels, OpeningAndClosingLeavesNothingBehind) {
    game.Run(R"(Shop = { OnCreate = function(object)
        object:GetComponent("UIPropertyData"):Get(0).onClick:AddListener(function() return object end)
    end })");
    // Opens and closes Shop 500 times and returns the Lua heap in KiB. The frame after each close
    // lets the deferred close finish.
    const auto reopen = [&] {
        for (int round = 0; round < 500; ++round) {
            game.Run("UIManager.ClosePanel(UIManager.OpenPanel('Shop'), false, 0)");
            game.Step();
        }
        // Empties the log, whose entries would otherwise be counted as growth.
        Heard();
        // Collects twice, since objects with finalizers are freed only in the cycle after their
        // finalizer has run.
        return std::stod(game.Run("collectgarbage() collectgarbage() return collectgarbage('count')"));
    };
    // A weak table of instances keeps the room that it last grew to until its next rehash, and when that comes hangs on
    // where the collector stood. So after a full collection the count moves by some 30 KiB from one round of openings
    // to the next, and its lower values by up to some 12 KiB among themselves once the first rounds are over. Leaking
    // as little as 16 bytes an opening would grow it by 24 KiB over the 1,500 openings of the lowest of three.
    const auto settled = [&] { return std::min({reopen(), reopen(), reopen()}); };
    // 2,000 openings to warm up, whose measurements are thrown away.
    for (int round = 0; round < 4; ++round) reopen();
    const double kibibytes = settled();
    // Taken after the first measurement, so the next 1,500 openings have to leave the number of
    // engine objects exactly as it was.
    const size_t objects = engine::World::Instance().ObjectCount();
    EXPECT_LT(settled(), kibibytes + 24);
    EXPECT_EQ(engine::World::Instance().ObjectCount(), objects);
}

}  // namespace
}  // namespace adit::ui
