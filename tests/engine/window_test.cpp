/*
 * Feeds mouse, touch, key and window events through the engine a frame at a time and checks what
 * the game reads from Input, Screen and the application. The first tests inject changes straight
 * into Input; the OpenWindow tests push SDL events, which the window takes during the next step.
 * The checks follow a step, since that is when an event takes effect. What the window shows is
 * read from, and marked in, the pixels of its surface.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>

#include "engine/render/clipboard.h"
#include "engine/render/input.h"
#include "engine/screen.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

constexpr MouseButton kPrimary = MouseButton::Primary;

TEST(Input, AClickWithinOneFrameIsSeenAsAPressAndThenARelease) {
    test::TestEngine engine;
    Input& input = Input::Instance();
    // Both changes wait before a frame has run. The first step takes the press and the second the
    // release, so the move between them is (4, 6) - (1, 2) = (3, 4).
    input.Inject(Input::MouseChange{{1, 2}, true});
    input.Inject(Input::MouseChange{{4, 6}, false});

    engine.Step();
    EXPECT_TRUE(input.WentDown(kPrimary) && input.IsHeld(kPrimary) && !input.WentUp(kPrimary));
    EXPECT_EQ(input.MousePosition(), Vector2(1, 2));
    engine.Step();
    EXPECT_TRUE(!input.WentDown(kPrimary) && !input.IsHeld(kPrimary) && input.WentUp(kPrimary));
    EXPECT_EQ(input.MouseDelta(), Vector2(3, 4));
    engine.Step();
    EXPECT_FALSE(input.WentUp(kPrimary));
}

TEST(Input, OnlyTheFirstFingerWorksTheMouse) {
    test::TestEngine engine;
    Input& input = Input::Instance();
    input.Inject(Input::Finger{7, TouchPhase::Began, {10, 10}});
    input.Inject(Input::Finger{8, TouchPhase::Began, {50, 50}});
    input.Inject(Input::Finger{7, TouchPhase::Moved, {15, 10}});
    input.Inject(Input::Finger{8, TouchPhase::Ended, {60, 60}});
    // By the third frame finger 7 shows its move, (15, 10) - (10, 10) = (5, 0). Finger 8 ended at
    // (60, 60) without moving the mouse or letting go of its button.
    engine.Step(3);
    ASSERT_EQ(input.Touches().size(), 2);
    EXPECT_EQ(input.Touches()[0].delta, Vector2(5, 0));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
    EXPECT_EQ(input.MousePosition(), Vector2(15, 10));
    EXPECT_TRUE(input.IsHeld(kPrimary));

    input.Inject(Input::Finger{7, TouchPhase::Ended, {15, 10}});
    engine.Step();
    EXPECT_TRUE(input.WentUp(kPrimary));
    engine.Step();
    EXPECT_TRUE(input.Touches().empty());
}

/// The real window, on the video driver that needs no display.
class OpenWindow : public testing::Test {
protected:
    static Window Open() {
        // The hints must be set before the window is made, since SDL picks its driver then. The
        // override beats an environment variable, and without acceleration the surface is plain
        // memory that the tests can read and write.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return Window("Test");
    }

    static SDL_Window* Native() { return SDL_GetWindowFromID(1); }

    void Send(SDL_Event event) {
        SDL_PushEvent(&event);
        engine.Step();
    }

    // Declared before the window, so the engine exists when the window opens and outlives it.
    test::TestEngine engine{{.settings = {{"screenWidth", "40"}, {"screenHeight", "80"}}}};
    Window window = Open();
};

TEST_F(OpenWindow, ShowsEachFrameAtItsPresentSize) {
    Display::Instance().Overlays.Add([](Painter& painter) { painter.DrawRect({0, 0, 1, 1}, {1, 0, 0, 1}); });
    SDL_SetWindowSize(Native(), 60, 30);
    engine.Step();

    EXPECT_EQ(Screen::Instance().Width(), 60);
    const SDL_Surface* surface = SDL_GetWindowSurface(Native());
    Pixel bottomLeft;
    // The pitch counts bytes and a pixel takes four, so this is the first pixel of row 29, the
    // last of 30. The painter's y goes up while the surface's rows go down, which puts the corner
    // at the origin there.
    SDL_GetRGBA(static_cast<const Uint32*>(surface->pixels)[29 * surface->pitch / 4], surface->format, &bottomLeft.r,
                &bottomLeft.g, &bottomLeft.b, &bottomLeft.a);
    EXPECT_EQ(bottomLeft, test::kRed);
}

TEST_F(OpenWindow, PresentsOnlyAFrameThatDiffersFromTheLast) {
    Color corner = Color::White();
    const base::Subscription overlay = Display::Instance().Overlays.Subscribe([&](Painter& painter) {
        painter.DrawRect({0, 0, 1, 1}, corner);
    });
    const SDL_Surface* surface = SDL_GetWindowSurface(Native());
    // A reference into the surface itself, at the last of the 80 rows. The test writes 0 there as
    // a mark, and a frame that is presented paints over it.
    Uint32& bottomLeft = static_cast<Uint32*>(surface->pixels)[79 * surface->pitch / 4];
    const auto seen = [&] {
        Pixel pixel;
        SDL_GetRGBA(bottomLeft, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
        return pixel;
    };
    engine.Step();
    EXPECT_EQ(seen(), test::kWhite);

    bottomLeft = 0;
    engine.Step(2);
    EXPECT_EQ(bottomLeft, 0) << "the same frame again is not presented";
    corner = {1, 0, 0, 1};
    engine.Step();
    EXPECT_EQ(seen(), test::kRed);

    bottomLeft = 0;
    Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_EXPOSED}});
    EXPECT_EQ(seen(), test::kRed) << "a window that was covered shows the frame again";
}

TEST_F(OpenWindow, FeedsInputWithinTheSameFrame) {
    const Input& input = Input::Instance();
    Send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 3, .y = 0}});
    EXPECT_TRUE(input.WentDown(kPrimary));
    // SDL counts y from the top, the game from the bottom, and the point is the pixel's centre: 3
    // + 0.5 and 80 - 0 - 0.5.
    EXPECT_EQ(input.MousePosition(), Vector2(3.5f, 79.5f));
    Send({.tfinger = {.type = SDL_FINGERDOWN, .x = 0.5f, .y = 0.25f}});
    // Fingers come as fractions of the window: 0.5 * 40 = 20 and (1 - 0.25) * 80 = 60.
    EXPECT_EQ(input.Touches().at(0).position, Vector2(20, 60));

    Send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}});
    Send({.key = {.type = SDL_KEYUP, .keysym = {.sym = SDLK_ESCAPE}}});
    EXPECT_TRUE(input.WentUp(Key::Escape));
    Send({.text = {SDL_TEXTINPUT, 0, 0, "矿"}});
    EXPECT_EQ(input.Keystrokes().at(0).text, "矿");
    Clipboard::SetText("ore");
    Send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_v, .mod = KMOD_LCTRL}}});
    EXPECT_EQ(input.Keystrokes().at(0).text, "ore");
}

TEST_F(OpenWindow, PausesWhileMinimisedAndQuitsWhenClosed) {
    Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
    EXPECT_TRUE(engine.App().IsPaused());
    Send({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
    EXPECT_FALSE(engine.App().IsPaused());
    Send({.type = SDL_QUIT});
    EXPECT_TRUE(engine.App().IsQuitRequested());
}

TEST_F(OpenWindow, KeepsTheScreenAwakeOnlyWhileAsked) {
    for (const bool awake : {true, false}) {
        Screen::Instance().neverSleep = awake;
        engine.Step();
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), !awake);
    }
}

}  // namespace
}  // namespace adit::engine
