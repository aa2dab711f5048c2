/*
 * Measures two costs of panels driven by scripts: the time of a frame with many panels open, set
 * against calling the same Lua functions directly, and the memory growth from opening and closing
 * one panel over and over. Each benchmark builds its own game from the packed card and must call
 * Prepare first, because the later scripts use the canvas and the globals it sets up.
 */
#include <malloc.h>

#include "benchmarks.h"
#include "lua/vm_state.h"
#include "script/lua_manager.h"
#include "support/test_game.h"

namespace adit::bench {
namespace {

constexpr std::string_view kScripts = R"(
    local function nothing() end
    GameManager = { UIManager = { OnPanelOpenSuccess = nothing, OnPanelDestroy = nothing } }
    Card = { OnCreate = function(object)
        object.transform:Find("Buy"):GetComponent("Button").onClick:AddListener(function() return object end)
    end }
    UIManager = ScriptHost.UIManager)";

test::Content WithCard() {
    return test::Packed(test::WithLaunchSources({{"bundles/ui/card/Card_uipkg.template.json", R"({
        "components": [{"type": "UIRect", "size": [300, 200]}, {"type": "Image"}, {"type": "VerticalLayout"}],
        "children": [
            {"name": "Title", "components": [{"type": "UIRect", "size": [300, 50]}, {"type": "Text", "text": "金币"}]},
            {"name": "Buy", "components": [{"type": "UIRect", "size": [300, 50]}, {"type": "Image"}, {"type": "Button"}]}
        ]})"}}));
}

void Prepare(test::TestGame& game) {
    game.Spawn(R"({"components": [{"type": "Canvas"}, {"type": "EventSystem"}, {"type": "PanelRoot"}],
                   "children": [{"name": "Floor_0", "components": [{"type": "UIRect", "anchor": "Stretch"}]}]})");
    game.Run(kScripts);
}

Row FrameOfPanels() {
    constexpr int kPanels = 1000;
    constexpr int kFrames = 200;
    test::TestGame game(WithCard());
    Prepare(game);
    // The script passes through fmt::format, hence the doubled braces for an empty table. Keeping
    // the functions in the global updates lets bareLoop call the very ones the panels were given.
    game.Run(fmt::format(R"(
        updates = {{}}
        for i = 1, {} do
            local count = 0
            updates[i] = function() count = count + 1 end
            local _, panel = UIManager.TryGetPanelBehaviour(UIManager.OpenPanel("Card"))
            panel:ReigsterUpdate(updates[i])
        end)",
                         kPanels));
    game.Step(3);

    lua_State* stack = core::Base::LuaManager().GetLuaState()->State().main;
    const auto bareLoop = [stack] {
        lua_getglobal(stack, "updates");
        // The table must be on top of the stack at each lua_rawgeti. A call that succeeds pops its
        // function and leaves no result, so the next index finds the table there again.
        for (int frame = 0; frame < kFrames; ++frame)
            for (int i = 1; i <= kPanels; ++i) {
                lua_rawgeti(stack, -1, i);
                lua_pcall(stack, 0, 0, 0);
            }
        lua_pop(stack, 1);
    };
    const auto [subject, baseline] = Race(
        25, [&] { game.Step(kFrames); }, bareLoop);
    // Seconds for the whole run become microseconds per frame: 0.1 s over 200 frames gives 500.
    return {"frame of 1,000 panels / 1,000 protected calls", "us", subject * 1e6 / kFrames, baseline * 1e6 / kFrames,
            1.5};
}

Row MemoryOfReopening() {
    test::TestGame game(WithCard());
    Prepare(game);
    const auto kibibytesAfter = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            game.Run("id = UIManager.OpenPanel('Card')");
            game.Step();
            game.Run("UIManager.ClosePanel(id, false, 0)");
            game.Step();
        }
        // The first collection may run finalizers, and what they kept alive is freed by the
        // second. The count is already in KiB, while mallinfo2 reports bytes.
        const double scripts = std::stod(game.Run("collectgarbage() collectgarbage() return collectgarbage('count')"));
        return scripts + static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / 1024;
    };
    // The first 1,000 rounds let caches and pools fill, so that they don't count as growth. The
    // same game then runs 10,000 more.
    const double before = kibibytesAfter(1000);
    return {"growth after a panel opens 10,000 times", "KiB", kibibytesAfter(10'000) - before, 0, 64};
}

}  // namespace

Rows Panels() {
    return {FrameOfPanels(), MemoryOfReopening()};
}

}  // namespace adit::bench
