/*
 * Compares the cost of loading one Lua module in a large game and in a small one, so a lookup that
 * slows down as modules are added shows up as a ratio above one. The content is packed once and
 * shared by the rounds.
 */
#include <chrono>

#include "benchmarks.h"
#include "support/test_game.h"

namespace adit::bench {
namespace {

/// The seconds for one module, at the best of several fresh games.
double RequireCost(int modules) {
    test::Sources sources;
    // Module 27 becomes scripts/Area7/Module27/Init.lua, and the timed loop must build the
    // matching name, Area7.Module27.Init.
    for (int i = 1; i <= modules; ++i)
        sources[fmt::format("scripts/Area{}/Module{}/Init.lua", i % 20, i)] = fmt::format("return {{id = {}}}", i);
    const test::Content content = test::Packed(test::WithLaunchSources(sources),
                                               {.files = {{"scenes/Main.scene.json", R"({"objects": [{"name": "AppMain",
            "components": [{"type": "AppMain", "m_DefaultConfigVariant": "main", "m_AssetBundle": true,
                            "m_LuaBundle": true}]}]})"}}});

    std::chrono::duration<double> best = std::chrono::hours(1);
    // Lua's require caches what it has loaded, so a second pass in the same game would time the
    // cache.
    for (int round = 0; round < 9; ++round) {
        test::TestGame game(content);
        const auto start = std::chrono::steady_clock::now();
        game.Run(fmt::format("for i = 1, {} do require('Area' .. i % 20 .. '.Module' .. i .. '.Init') end", modules));
        best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count() / modules;
}

}  // namespace

Rows Require() {
    return {{"require among 5,000 modules / among 200", "us", RequireCost(5000) * 1e6, RequireCost(200) * 1e6, 1.3}};
}

}  // namespace adit::bench
