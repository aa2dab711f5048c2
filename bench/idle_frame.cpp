/*
 * Replaces the C allocation functions with ones that count, then measures how many allocations a
 * running game makes while nothing happens. The replacements raise a counter for the calling
 * thread and pass the request on to the C library. The benchmark builds a game, lets it settle,
 * and takes the difference of the counter across the measured frames.
 */
#include <cstdlib>

#include "benchmarks.h"
#include "support/test_game.h"

namespace {

// One counter per thread, so it needs no lock, and allocations made on other threads stay out of
// the figure.
thread_local long t_Allocations = 0;

}  // namespace

// Counted where the C library is entered, so that the libraries' allocations count too.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

void* malloc(size_t size) noexcept {
    ++t_Allocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    ++t_Allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) noexcept {
    ++t_Allocations;
    return __libc_realloc(memory, size);
}
}

namespace adit::bench {

/// A launched game with its sessions driven, a panel open, a timer running and a listener on each beat.
Rows IdleFrame() {
    constexpr int kFrames = 1000;
    test::Content content;
    content.files["scenes/Main.scene.json"] = R"({"objects": [
        {"name": "AppMain", "components": [{"type": "AppMain", "m_DefaultConfigVariant": "main", "m_DriveSessions": true}]},
        {"name": "Root", "components": [{"type": "UIRect"}, {"type": "Canvas"}, {"type": "EventSystem"},
                                        {"type": "PanelRoot", "m_TypeE": "UI"}],
         "children": [{"name": "Floor_0", "components": [{"type": "UIRect"}]}]}]})";
    test::TestGame game(
        test::Packed(test::WithLaunchSources({{"bundles/idle/Idle_uipkg.template.json", R"({"components": [
        {"type": "UIRect"}, {"type": "Image"}, {"type": "Button"}, {"type": "VerticalLayout"}],
        "children": [{"components": [{"type": "UIRect"}, {"type": "Text", "text": "idle"}]}]})"}}),
                     content));
    game.Run(R"(
        local function ignore() end
        GameManager = { UIManager = { OnPanelOpenSuccess = ignore, OnPanelDestroy = ignore } }
        local _, panel = ScriptHost.UIManager.TryGetPanelBehaviour(ScriptHost.UIManager.OpenPanel("Idle"))
        panel:TimedInvoke(error, 1e6)
        for _, beat in pairs(Beats) do beat:AddListener(ignore) end)");
    // These frames come before the first reading, so what they allocate is left out.
    game.Step(300);

    const long before = t_Allocations;
    game.Step(kFrames);
    // Taken before the row is built, since its strings and vector may allocate too.
    const auto count = static_cast<double>(t_Allocations - before);
    // Without a baseline the count itself is held to the target of 0, so a single allocation
    // misses it.
    return {{"allocations in 1,000 idle frames", "", count, 0, 0}};
}

}  // namespace adit::bench
