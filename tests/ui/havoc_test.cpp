/*
 * Runs the UI under scripts whose every callback may do something random to it, such as closing
 * panels, destroying objects or moving them under one another, while random clicks, drags and
 * typing set the callbacks off. BusyPanel builds the content that is opened, and the Lua text
 * defines the callbacks and the globals `budget`, `done`, `havoc` and `sweep`, through which the
 * test controls them. Each round grants a budget of deeds and plays some input, and every fourth
 * round ends with a sweep. At the end enough deeds must have worked and no panel or element may be
 * left registered.
 */
#include <random>

#include <gmock/gmock.h>

#include "engine/screen.h"
#include "support/boxes.h"
#include "support/pictures.h"
#include "support/player.h"
#include "support/test_game.h"
#include "ui/ui_manager.h"

namespace adit::ui {
namespace {

using test::ImageBox;

/// Every kind of widget that calls a script, most of them inside a layout.
std::string BusyPanel() {
    // Meant to be the child of "list": its UIDrag looks for the ScrollList on "..", and the list
    // in turn names its content "item". Renaming or moving either breaks these references.
    const std::string item = ImageBox("item", {0, 0, 40, 90}, R"({"type": "Button"}, {"type": "PointerEvents"},
        {"type": "UIDrag", "m_Sr": {"object": "..", "component": "ScrollList"}, "m_ParentsObj": ".."})");
    const std::string children = fmt::format(
        "{}, {}, {}, {}, {}",
        ImageBox("list", {0, 0, 40, 60},
                 R"({"type": "ScrollList", "content": {"object": "item", "component": "UIRect"}})", item),
        ImageBox("toggle", {0, 0, 40, 40}, R"({"type": "Toggle"}, {"type": "RoleManager"}, {"type": "Canvas"})"),
        ImageBox("slider", {0, 0, 40, 40}, R"({"type": "Slider"}, {"type": "ScreenSafeArea"}, {"type": "Camera"})"),
        ImageBox("field", {0, 0, 40, 40}, R"({"type": "InputField"}, {"type": "BezierMover", "m_Speed": 99})"),
        test::Box("label", {0, 0, 40, 40}, R"({"type": "Text", "text": "ore"}, {"type": "LuaBehaviour"})"));
    // Cells of 33 by 50 leave room for three across (99 of 100) and two down, enough for the five
    // children.
    return ImageBox("Busy", {0, 0, 100, 100},
                    R"({"type": "GridLayout", "cellSize": [33, 50]}, {"type": "CloseSelfLogic"})", children);
}

/// `havoc` does one random thing to a random object. It is every callback of every panel, element and widget.
constexpr const char* kHavoc = R"(
    local UIManager, Object, Tweens, V = ScriptHost.UIManager, Engine.Object, Engine.Tweening.Tweens, Engine.Vector3
    local objects, random = {}, math.random
    local function any() return objects[#objects - random(0, math.min(#objects - 1, 20))] end
    local function part(object)
        local all = object:GetComponents(Engine.Component)
        return all[random(#all)]
    end
    local module = {}
    local deeds = {
        function() UIManager.OpenPanel("Busy") end,
        function() UIManager.CreateElement("Row", module) end,
        function() UIManager.ClosePanel(any().instanceId, random(2) == 1, random(0, 1) / 16) end,
        function() if random(9) == 1 then UIManager.Clear() end end,
        function() Object.DestroyImmediate(any()) end,
        function() Object.DestroyImmediate(part(any())) end,
        function() Object.Destroy(any()) end,
        function() any():SetActive(random(3) > 1) end,
        function() part(any()).enabled = random(3) > 1 end,
        function()
            local behaviour = any():GetComponent(ScriptHost.LuaBehaviour)
            if random(3) > 1 then behaviour:ReigsterUpdate(havoc) else behaviour:RemoveUpdate() end
        end,
        function() any().transform:SetParent(any().transform, false) end,
        function() any().transform:SetSiblingIndex(0) end,
        function() any():Instantiate(any().transform) end,
        function() Engine.SceneObject.Find("Screen"):GetComponent("EventSystem").enabled = random(4) > 1 end,
        function() Engine.UI.Canvas.ForceUpdateCanvases() end,
        function() ScreenSafeArea.ShowBanner(random(2) == 1) end,
        function() Tweens.Resize(any().transform, Engine.Vector2(50, 50), 0.1):OnUpdate(havoc):OnKill(havoc) end,
        function() any():GetComponent("BezierMover"):Play(V(0, 0, 0), V(1, 1, 0), V(9, 0, 0), havoc, havoc, "", "", 0) end,
        function() any():GetComponent("Camera"):Render() end,
    }
    budget, done = 0, 0
    function havoc()
        if budget > 0 and #objects > 0 and random(2) == 1 then
            budget = budget - 1
            if pcall(deeds[random(#deeds)]) then done = done + 1 end
        end
        return 5
    end

    function sweep()
        budget = 0
        UIManager.Clear()
        for _, object in ipairs(objects) do pcall(Object.Destroy, object) end
        objects = {}
    end

    local events = {
        Button = "onClick", Toggle = "onValueChanged", Slider = "onValueChanged", ScrollList = "onValueChanged",
        InputField = "onValueChanged onEndEdit", PointerEvents = "onEnter onExit onDown onUp onBeginDrag onDrag onDrop",
        RoleManager = "m_OnBeginDrag m_OnDrag m_OnEndDrag", CloseSelfLogic = "closeHandle", Camera = "rendered",
    }
    for name in ("OnStart OnActivate OnDeactivate OnShow OnHide OnDispose"):gmatch("%S+") do module[name] = havoc end
    function module.OnCreate(object, element)
        local all = (element or object):GetComponentsInChildren(Engine.Transform, true)
        for i = 1, #all do
            objects[#objects + 1] = all[i].sceneObject
            for type, names in pairs(events) do
                local widget = all[i]:GetComponent(type)
                for name in (widget and names or ""):gmatch("%S+") do widget[name]:AddListener(havoc) end
            end
        end
        havoc()
    end
    Busy, label, SDKManager = module, module, { GetBannerHeight = havoc }
    GameManager = { UIManager = { OnPanelOpenSuccess = havoc, OnPanelDestroy = havoc } }
)";

// Lua errors inside a deed are swallowed by pcall, so the test is about crashes and leftovers. The
// count of deeds that worked guards against a run in which nearly all of them fail and nothing is
// tested.
TEST(Havoc, WhateverCallbacksDoToTheUINothingCrashesAndNoEntryIsLeft) {
    // The same content is packed twice because the deeds open it both as the panel "Busy" and as
    // the element "Row".
    test::TestGame game(test::Packed(test::WithLaunchSources({{"bundles/ui/Busy_uipkg.template.json", BusyPanel()},
                                                              {"bundles/ui/row_uipkg.template.json", BusyPanel()}}),
                                     {.settings = {{"screenWidth", "100"}, {"screenHeight", "100"}}}));
    // The name matters: one deed finds "Screen" by it to switch its EventSystem on and off.
    const auto screen = game.Spawn(R"({"name": "Screen", "children": [{"name": "Floor_0"}], "components": [
        {"type": "Canvas"}, {"type": "EventSystem"}, {"type": "PanelRoot"}]})");
    screen->GetTransform().Child(0).SetLocalPosition({-50, -50, 0});
    // Has to run before the first panel opens, since it defines the module `Busy` with the hooks.
    // The budget starts at 0, so havoc does nothing until a round grants some.
    game.Run(kHavoc);
    test::Player player(game);
    std::mt19937 random(7);
    // The coordinates run from 0 to 109 on a screen of 100, so some of the input falls outside it.
    const auto anywhere = [&] { return engine::Vector2{random() % 110, random() % 110}; };

    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds; ++round) {
        // The budget limits nesting: a deed can set off callbacks that do further deeds, but each
        // costs one of the 30. While any budget is left, a callback acts only about half the time.
        game.Run("budget = 30 ScriptHost.UIManager.OpenPanel('Busy')");
        player.Click(anywhere());
        player.Type("a");
        player.Down(anywhere());
        player.MoveTo(anywhere());
        // Draws a picture between press and release, so the UI is also rendered in the middle of a
        // drag.
        test::Screenshot();
        player.Up(anywhere());
        // The width alternates between 100 and 101, so from the second round on each call changes
        // the size.
        engine::Screen::Instance().Resize(100 + round % 2, 100);
        // Sweeps after rounds 3, 7 and so on up to 119, so the last round ends with one, which the
        // checks for leftovers need. The sweep sets the budget to 0 first, so the callbacks it
        // causes cannot open anything new.
        if (round % 4 == 3) game.Run("sweep()");
    }
    // The sweep removes objects with Destroy and not DestroyImmediate, so one more frame runs
    // before anything is counted.
    game.Step();

    // At most 120 rounds of 30 deeds, 3600, can be done, and more than 1200 must have run without
    // a Lua error.
    EXPECT_GT(std::stoi(game.Run("return done")), 10 * kRounds);
    EXPECT_THAT(UIManager::TryGetPanelRoot("UI")->PanelsOn(0), testing::IsEmpty());
    EXPECT_EQ(UIManager::ElementCount(), 0u);

    // The callbacks are at work while the game quits, too. A hook that finds its object gone logs that.
    game.Run("ScriptHost.UIManager.OpenPanel('Busy') ScriptHost.UIManager.OpenPanel('Busy') budget = 99");
    // The two panels are still open and budget is left, so hooks that run during the quit can
    // still do deeds.
    game.Quit();
    // Comes after the quit to take the errors logged during it as well. They are expected, so the
    // result is not checked.
    game.TakeErrors();
}

}  // namespace
}  // namespace adit::ui
