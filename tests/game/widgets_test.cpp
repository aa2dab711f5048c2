/*
 * Runs the game's UI widgets inside a whole test game and checks what a player or a script would
 * notice: positions, texts, events and pixels. Most tests hand Show a scene written as JSON, act
 * on it through player or Lua, and read the result back with At or game.Run. The screen starts at
 * 1000 by 2400 with canvas units equal to pixels, so the expected numbers follow from the boxes.
 * The layout tests step the game before they read or click a position, since that is when children
 * are placed.
 */
#include <gmock/gmock.h>

#include "engine/render/display.h"
#include "engine/screen.h"
#include "game/widgets/circle_layout_group.h"
#include "game/widgets/localization_text.h"
#include "game/widgets/raycast_widgets.h"
#include "game/widgets/screen_fit.h"
#include "support/boxes.h"
#include "support/player.h"
#include "support/test_game.h"

namespace adit::game {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::UIRect;
using engine::Vector2;
using test::ImageBox;
using testing::ElementsAre;

// The insets leave 2400 - 90 - 600 = 1710 pixels of usable height. Of the translation rows, gold
// has German, pair has not, and none has French.
test::Content WidgetContent() {
    return test::Packed(
        test::WithLaunchSources({{"config/Translate.json", R"([
            {"id": "Common_CheckResource", "transEn": "Checking"},
            {"id": "gold", "transEn": "{0} gold", "transDe": "{0} Gold"},
            {"id": "pair", "transEn": "{0} and {1}"}])"}}),
        {.settings = {
             {"screenWidth", "1000"}, {"screenHeight", "2400"}, {"safeAreaBottom", "90"}, {"safeAreaTop", "600"}}});
}

/// On a canvas whose units are pixels. In Lua, `At(path, type)` gives a component below it.
class Widgets : public testing::Test {
protected:
    void Show(const std::string& children) {
        // The old tree has to go before the new one is spawned, since the Lua At looks Root up by
        // name and a test may call Show repeatedly. On the first call root is still empty.
        engine::DestroyImmediate(root);
        root = game.Spawn(
            R"({"name": "Root", "components": [{"type": "Canvas"}, {"type": "EventSystem"}], "children": [)" +
            children + "]}");
        game.Run(
            "function At(path, type) return Engine.SceneObject.Find('Root').transform:Find(path):GetComponent(type) "
            "end");
        game.Step();
    }

    // The path starts below Root and must lead to an object that has a T, as neither lookup is
    // checked before it is dereferenced.
    template <class T = UIRect>
    T& At(std::string_view path) {
        return *root->GetTransform().Find(path)->Owner().GetComponent<T>();
    }

    test::TestGame game{WidgetContent()};
    test::Player player{game};
    Handle<SceneObject> root;
};

TEST_F(Widgets, TheSafeAreaFitsAroundNotchesAndTheBanner) {
    Show(ImageBox("safe", {5, 5, 5, 5}, R"({"type": "ScreenSafeArea"})") + "," +
         ImageBox("top", {}, R"({"type": "ScreenSafeArea", "m_EnableEdgeMin": false})"));
    // The widget replaces the box's own 5 by 5 rectangle, and its lower edge stands on the 90
    // pixel inset. With m_EnableEdgeMin off that inset is ignored, so 2400 - 600 = 1800 remain.
    EXPECT_EQ(At("safe").WorldCorners()[0].y, 90);
    EXPECT_EQ(At("safe").Size(), Vector2(1000, 1710));
    EXPECT_EQ(At("top").Size(), Vector2(1000, 1800));

    game.Run("SDKManager = { GetBannerHeight = function() return 150 end } host:ShowBanner('strip')");
    // The banner's height is added to the inset: (90 + 150) / 2400 = 0.1.
    EXPECT_FLOAT_EQ(At("safe").AnchorMin().y, 0.1f);

    // The odd position shows whether the area gets applied again; with nothing changed, the
    // refresh must leave it alone.
    At("safe").SetAnchoredPosition({7, 7});
    game.Run("At('safe', 'ScreenSafeArea'):RefreshSafeArea()");
    EXPECT_EQ(At("safe").AnchoredPosition(), Vector2(7, 7)) << "nothing has changed";
    game.Run("At('top', 'ScreenSafeArea'):ApplySafeArea(Engine.Rect(0, 0, 500, 600))");
    EXPECT_EQ(At("top").AnchorMax(), Vector2(0.5, 0.25));

    // One of the two widgets is gone when the banner hides, and the other must still follow. On
    // the shorter screen 1200 - 90 - 600 = 510 remain; with the banner still counted it would be
    // 360.
    engine::DestroyImmediate(At("top").Owner());
    game.Step();
    game.Run("host:HideBanner('strip')");
    engine::Screen::Instance().Resize(1000, 1200);
    game.Step();
    EXPECT_FLOAT_EQ(At("safe").Size().y, 510);
}

TEST_F(Widgets, OnlyAScreenTallerThanSixteenToNineScalesByItsWidth) {
    // 1920 / 1080 is exactly 16:9 and still matches by height (1); one pixel more switches to
    // width (0). The scaler starts at 0.5, so the widget has to write both answers.
    for (const auto& [height, match] : {std::pair(2340, 0), {1921, 0}, {1920, 1}}) {
        engine::Screen::Instance().Resize(1080, height);
        const auto object = game.Spawn(R"({"components": [{"type": "CanvasScaler", "matchWidthOrHeight": 0.5},
                                           {"type": "WindowSizeChangeMatch", "m_canvasScaler": ""}]})");
        EXPECT_EQ(object->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, match) << height;
    }
}

TEST_F(Widgets, ATextShowsItsRowInTheScriptsLanguage) {
    Show(R"({"name": "text", "components": [{"type": "Text"}, {"type": "LocalizationText", "m_LanguageID": "gold"}]},
            {"name": "bare", "components": [{"type": "Text"}]})");
    EXPECT_EQ(At<engine::Text>("text").GetText(), "{0} gold");

    game.Run("function Game.GetLanguageType() return language end");
    // The rows run in order on one Text, and later ones rely on earlier ones. Arguments are kept
    // until replaced: gold reuses the 3 given to pair, whereas an explicit nil clears them and
    // leaves {0} visible. A language without a translation leaves the shown text as it was.
    for (const auto& [call, shown] : std::initializer_list<std::pair<std::string, std::string>>{
             {"language = 'trans_en' text:SetText('pair', { 3, 'x' })", "3 and x"},
             {"language = 'trans_de' text:SetText('gold')", "3 Gold"},
             {"language = 'trans_fr' text:SetText('pair')", "3 Gold"},
             {"language = nil text:SetText('pair')", "3 Gold"},
             {"language = 'trans_en' text:SetText('')", "3 Gold"},
             {"text:SetText('gold', nil)", "{0} gold"},
             {"text:SetText('coal')", "#coal"}})
        EXPECT_EQ(game.Run("local text = At('bare', 'Text') " + call + " return text.text"), shown) << call;
    EXPECT_THAT(game.TakeErrors(), ElementsAre("script:1: 表里没有这个KEY:coal (the table has no such key)"));
    EXPECT_NE(game.ErrorOf("At('bare', 'Text'):SetText('pair', { 1 })"), "");
}

TEST_F(Widgets, ATextThatUnderlinesItselfGetsOneLineOfItsLength) {
    Show(R"({"name": "text", "components": [{"type": "UIRect", "size": [300, 50]}, {"type": "Text", "text": "_____"},
                                            {"type": "TextUnderLine", "targetText": ""}]})");
    // More than one frame passes to show that the line, itself a Text, is not underlined in turn:
    // one text and one line make 2.
    game.Step(2);
    EXPECT_EQ(root->GetComponentsInChildren<engine::Text>().size(), 2);
    EXPECT_EQ(At<engine::Text>("text/text").GetText(), "______");
    EXPECT_EQ(At("text/text").WorldCorners(), At("text").WorldCorners());
}

TEST_F(Widgets, ChildrenAreSpreadRoundACircleOrAlongASector) {
    // Three children on a 90 degree sector stand 90 / 2 = 45 apart; centered, they keep a gap at
    // both ends, so the step is 90 / 4 = 22.5. A single child has no step and sits at initAngle.
    // With keepRadLen the step is an arc length: 17.453292 on radius 100 is 0.17453292 radians, or
    // 10 degrees, which centered on -45 gives -35, -45, -55.
    const std::string sector = R"("mode": "Sector", "sectorAngle": 90)";
    const std::string arc = R"(, "keepRadLen": true, "keepRadLenVal": 17.453292)";
    const struct {
        std::string fields;
        std::vector<float> degrees;
    } cases[] = {
        {R"("initAngle": 0)", {0, 90, 180, 270}},
        {sector, {0, 45, 90}},
        {sector + R"(, "initAngle": 30)", {30}},
        {sector + R"(, "sectorAlignCenter": true)", {22.5, 45, 67.5}},
        {sector + R"(, "sectorAlignCenter": true, "sectorClockwise": false)", {-30, -60}},
        {sector + arc, {0, 10, 20}},
        {sector + arc + R"(, "sectorAlignCenter": true, "sectorClockwise": false)", {-35, -45, -55}},
    };
    for (const auto& row : cases) {
        // The inactive child must not take up a place on the ring.
        std::string children = R"({"active": false, "components": [{"type": "UIRect"}]})";
        for (size_t i = 0; i < row.degrees.size(); ++i) children += "," + ImageBox(std::to_string(i), {1, 2, 30, 40});
        Show(ImageBox("ring", {0, 0, 50, 50}, R"({"type": "CircleLayoutGroup", "radius": 100, )" + row.fields + "}",
                      children));
        // Moved away by hand, the child has to be back in its place after the next step.
        At("ring/0").SetAnchoredPosition({500, 500});
        game.Step();

        for (size_t i = 0; i < row.degrees.size(); ++i) {
            const UIRect& child = At("ring/" + std::to_string(i));
            const float angle = row.degrees[i] * engine::kRadiansPerDegree;
            EXPECT_LT(glm::distance(Vector2(child.LocalPosition()), 100.f * Vector2(std::cos(angle), std::sin(angle))),
                      0.01)
                << row.fields << ", child " << i;
            // The child keeps its 30 by 40 size with the pivot in the middle, so the position
            // compared above is its center.
            EXPECT_EQ(child.LocalRect(), (engine::Rect{-15, -20, 30, 40}));
        }
    }
}

TEST_F(Widgets, AnUpwardDragPullsACopyOutOfTheListAndAnyOtherMovesTheList) {
    Show(ImageBox(
             "list", {0, 0, 200, 100},
             R"({"type": "ScrollList", "content": "row", "horizontal": true, "inertia": false})",
             ImageBox(
                 "row", {0, 0, 900, 100}, "",
                 ImageBox("item", {0, 0, 100, 100},
                          R"({"type": "UIDrag", "m_Sr": "../..", "m_ParentsObj": "/Root/hand"})",
                          R"({"name": "frame"}, {"name": "id", "components": [{"type": "Text", "text": "42"}]})"))) +
         "," + ImageBox("hand", {}));
    game.Run(R"(
        LuaEventManager.Instance:AddEventListener(10050, function(id) pulled = id end)
        LuaEventManager.Instance:AddEventListener(10051, function(position) dropped = position.y end))");

    // A rise of 20 with no sideways movement pulls a copy into hand, with its frame hidden, while
    // the row stays put.
    player.Down({50, 50});
    player.MoveTo({50, 70});
    player.MoveTo({300, 400});
    EXPECT_FALSE(At("hand/item").Find("frame")->Owner().IsActiveSelf());
    player.Up({300, 400});
    EXPECT_EQ(game.Run("return pulled, dropped"), "42, 400");
    EXPECT_EQ(At("hand").ChildCount(), 0);
    EXPECT_EQ(At("list/row").AnchoredPosition(), Vector2());

    // This drag goes 20 sideways and 1 up, so the list takes it. The row moves by 40 - 70 = -30:
    // the distance counts from where the drag began, not from the press at 90.
    player.Down({90, 50});
    player.MoveTo({70, 51});
    player.MoveTo({40, 51});
    EXPECT_EQ(At("hand").ChildCount(), 0);
    EXPECT_EQ(At("list/row").AnchoredPosition(), Vector2(-30, 0));
}

TEST_F(Widgets, DragsReachTheScriptsListeners) {
    Show(ImageBox("hero", {0, 0, 100, 100}, R"({"type": "RoleManager"})"));
    game.Run(R"(
        heard = ""
        local function told(name) return function(data) heard = heard .. name .. data.delta.x .. " " end end
        At("hero", "RoleManager"):Play(nil, told("drag"), told("end"))
        At("hero", "RoleManager").m_OnBeginDrag:AddListener(told("begin")))");
    // delta is the movement since the previous event: 30 - 10 = 20, then 35 - 30 = 5. The first
    // movement raises both begin and drag, and a release at a new place still drags before it
    // ends.
    player.Down({10, 10});
    player.MoveTo({30, 10});
    player.Up({35, 10});
    EXPECT_EQ(game.Run("return heard"), "begin20 drag20 drag5 end5 ");
}

TEST_F(Widgets, APressOutsideThePanelClosesIt) {
    // Belonging to the panel goes by the tree and not by the rectangle: child lies beside the
    // panel's box yet counts as inside. friend is exempt through spicalObjs, and hint through the
    // name of its parent. A press at 350 hits stranger and one at 550 hits no box, and both close.
    Show(ImageBox("panel", {0, 0, 100, 100}, R"({"type": "CloseSelfLogic", "spicalObjs": ["../friend"]})",
                  ImageBox("child", {100, 0, 100, 100})) +
         "," + ImageBox("friend", {200, 0, 100, 100}) + "," + ImageBox("stranger", {300, 0, 100, 100}) + "," +
         ImageBox("MyVQ_MinerGuideUI2", {}, "", ImageBox("hint", {400, 0, 100, 100})));
    game.Run("At('panel', 'CloseSelfLogic').closeHandle:AddListener(function() closed = true end)");
    for (const auto& [x, closed] :
         {std::pair(50, false), {150, false}, {250, false}, {350, true}, {450, false}, {550, true}}) {
        game.Run("closed = false");
        player.Click(Vector2(x, 50));
        EXPECT_EQ(game.Run("return closed"), closed ? "true" : "false") << x;
    }
}

TEST_F(Widgets, AGuidesBlockerLetsPressesThroughItsHoleOnly) {
    // blocker comes after button and so lies on top of it; without the hole it wins at (50, 50),
    // as it does once target is nil.
    Show(ImageBox("button", {0, 0, 100, 100}) + "," +
         ImageBox("blocker", {0, 0, 500, 500}, R"({"type": "GuideCanvasRaycastFilter", "target": "../button"})"));
    const auto top = [](Vector2 point) {
        return engine::EventSystem::Current()->RaycastAll(point).at(0).sceneObject->Name();
    };
    EXPECT_EQ(top({50, 50}), "button");
    EXPECT_EQ(top({150, 50}), "blocker");
    game.Run("At('blocker', 'GuideCanvasRaycastFilter').target = nil");
    EXPECT_EQ(top({50, 50}), "blocker");

    EXPECT_EQ(
        game.Run(
            "local events = Engine.UI.EventSystem.current return "
            "events:IsPositionOverObject(Engine.Vector2(9, 9)), events:IsPositionOverObject(Engine.Vector2(600, 9))"),
        "true, false");
}

TEST_F(Widgets, AnEarlierLayerMaskWinsOverANearerHit) {
    Show("");
    // The masks are tried in order until one hits. Layer 9 is empty and layer 8 finds ore at
    // distance 9, so rock at distance 5 on layer 0 is not reported until ore is switched off.
    const auto raycaster =
        game.Spawn(
                R"({"components": [{"type": "Camera"}, {"type": "Casual_PhysicsRaycaster", "EventMaskOrder": [[9], [8], [0]]}]})")
            ->GetComponent<Casual_PhysicsRaycaster>();
    game.Spawn(R"({"name": "rock", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]})");
    const auto ore =
        game.Spawn(R"({"name": "ore", "layer": 8, "position": [0, 0, 9], "components": [{"type": "BoxCollider"}]})");
    const auto hits = [] {
        std::string names;
        // This is the middle of the screen, so the ray runs along the axis on which both boxes
        // stand.
        for (const auto& hit : engine::EventSystem::Current()->RaycastAll({500, 1200}))
            names += hit.sceneObject->Name();
        return names;
    };
    EXPECT_EQ(hits(), "ore");
    EXPECT_EQ(raycaster->eventMask, engine::LayerMask{1 << 8});
    ore->SetActive(false);
    EXPECT_EQ(hits(), "rock");
    EXPECT_EQ(raycaster->eventMask, engine::LayerMask{1}) << "the mask that hit stays set";
}

TEST_F(Widgets, AModesNameChoosesTheImagesMaterial) {
    // red stands at 0 and 2 in NameList and the later entry wins, which picks #F00 and not #0F0.
    // spare, at index 3, has no material and unknown has no entry, so both leave the red one in
    // place; that is why red is set first.
    Show(ImageBox("icon", {0, 0, 10, 10},
                  R"({"type": "MaterialMap", "bg": "", "NameList": ["red", "blue", "red", "spare"], "Materials": [
        {"type": "Material", "color": "#0F0"}, {"type": "Material", "color": "#00F"}, {"type": "Material", "color": "#F00"}]})"));
    for (const char* mode : {"red", "spare", "unknown"}) {
        game.Run(fmt::format("At('icon', 'MaterialMap'):SetMaterial('{}')", mode));
        EXPECT_EQ(engine::Display::Instance().Draw().At(5, 5), (engine::Pixel{255, 0, 0, 255})) << mode;
    }
}

TEST_F(Widgets, ScriptsBuildAndOperateControls) {
    Show(ImageBox("row", {0, 0, 300, 100}, R"({"type": "HorizontalLayout"})", ImageBox("first", {0, 0, 100, 100})));
    game.Run(R"(
        local object = Engine.SceneObject("field")
        object:AddComponent(Engine.UI.Image)
        object.transform:SetParent(At("row", "UIRect"), false)
        object.transform.size = Engine.Vector2(100, 100)
        field = object:AddComponent(Engine.UI.InputField)
        field.onValidateInput = function(_, _, character) return character == "x" and "" or character:upper() end
        field.onEndEdit:AddListener(function(text) entered = text end))");
    game.Step();
    // The new spacing moves field from 100-200 to 200-300, so the click at 250 reaches it only
    // once the next step has laid out the row again.
    game.Run("At('row', 'HorizontalLayout').spacing = 100");
    game.Step();
    player.Click({250, 50});
    // The validator drops x and capitalises the rest; Return ends the edit, which fires onEndEdit.
    player.Type("axb");
    player.Press(engine::Key::Return);
    EXPECT_EQ(game.Run("return entered"), "AB");
}

}  // namespace
}  // namespace adit::game
