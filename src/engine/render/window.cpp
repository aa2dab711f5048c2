#include "engine/render/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include <SDL.h>

#include "base/error.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/render/clipboard.h"
#include "engine/render/display.h"
#include "engine/render/input.h"
#include "engine/screen.h"

namespace adit::engine {
namespace {

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_AC_BACK, Key::Escape},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_TAB, Key::Tab},
    {SDLK_SPACE, Key::Space},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_F1, Key::F1},
};

constexpr std::pair<Uint8, MouseButton> kButtons[] = {
    {SDL_BUTTON_LEFT, MouseButton::Primary},
    {SDL_BUTTON_RIGHT, MouseButton::Secondary},
    {SDL_BUTTON_MIDDLE, MouseButton::Middle},
};

[[noreturn]] void CannotOpen(std::string_view reason) {
    throw base::Error("cannot open a window: {}", reason);
}

/// The middle of the pixel, which the window counts from its top.
Vector2 ScreenPoint(int x, int y) {
    return Vector2(x, Screen::Instance().Height() - y) + Vector2(0.5f, -0.5f);
}

void InjectFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
    const Vector2 size(Screen::Instance().Width(), Screen::Instance().Height());
    const Vector2 position = Vector2(finger.x, 1 - finger.y) * size;
    Input::Instance().Inject(Input::Finger{static_cast<int32_t>(finger.fingerId), phase, position});
}

void InjectKey(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    if (down && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL))
        Input::Instance().Inject(Input::Typing{Clipboard::Text()});
    for (const auto& [code, key] : kKeys)
        if (code == event.keysym.sym) Input::Instance().Inject(Input::KeyChange{key, down});
}

void InjectButton(const SDL_MouseButtonEvent& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    for (const auto& [code, button] : kButtons)
        if (code == event.button)
            Input::Instance().Inject(Input::MouseChange{ScreenPoint(event.x, event.y), down, button});
}

void FollowWindow(const SDL_WindowEvent& change) {
    if (change.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Screen::Instance().Resize(change.data1, change.data2);
    else if (change.event == SDL_WINDOWEVENT_MINIMIZED)
        Application::Instance().SetPaused(true);
    else if (change.event == SDL_WINDOWEVENT_RESTORED || change.event == SDL_WINDOWEVENT_MAXIMIZED)
        Application::Instance().SetPaused(false);
}

void Dispatch(const SDL_Event& event) {
    Input& input = Input::Instance();
    switch (event.type) {
        case SDL_QUIT: return Application::Instance().Quit();
        case SDL_WINDOWEVENT: return FollowWindow(event.window);
        case SDL_MOUSEMOTION: return input.Inject(Input::MouseMove{ScreenPoint(event.motion.x, event.motion.y)});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return InjectButton(event.button);
        case SDL_MOUSEWHEEL: return input.Inject(Input::Wheel{{event.wheel.preciseX, event.wheel.preciseY}});
        case SDL_FINGERDOWN: return InjectFinger(event.tfinger, TouchPhase::Began);
        case SDL_FINGERMOTION: return InjectFinger(event.tfinger, TouchPhase::Moved);
        case SDL_FINGERUP: return InjectFinger(event.tfinger, TouchPhase::Ended);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return InjectKey(event.key);
        case SDL_TEXTINPUT: return input.Inject(Input::Typing{event.text.text});
        default: return;
    }
}

/// The size that keeps the aspect of `size` and fits in `room`: `size` itself when it fits.
std::array<int, 2> FitInside(std::array<int, 2> size, std::array<int, 2> room) {
    const auto [width, height] = size;
    if (width <= room[0] && height <= room[1]) return size;
    // Whole steps of the smallest size of that aspect keep it exactly, where rounding might tip a comparison of the
    // sides' ratio; with so few steps that one would waste much of the room, the nearest pixels do.
    const int unit = std::gcd(width, height);
    const int steps = std::min(room[0] / (width / unit), room[1] / (height / unit));
    if (steps >= 8) return {width / unit * steps, height / unit * steps};
    const double scale = std::min(double(room[0]) / width, double(room[1]) / height);
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

/// The window's frame, top, left, bottom and right, or none yet. A window manager tells it only some frames after the
/// window shows, and a window that no manager frames has none.
std::optional<std::array<int, 4>> FrameOf(SDL_Window* window) {
    std::array<int, 4> frame{};
    if (SDL_GetWindowBordersSize(window, &frame[0], &frame[1], &frame[2], &frame[3]) != 0) return std::array<int, 4>{};
    if (frame == std::array<int, 4>{}) return std::nullopt;
    return frame;
}

/// Makes the window and the screen smaller, of the same aspect, when the window would not fit on its display with its
/// frame, and then puts it in the middle.
void FitOnDisplay(SDL_Window* window, std::array<int, 4> frame) {
    SDL_Rect room{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &room) != 0) return;
    const auto [top, left, bottom, right] = frame;
    const std::array<int, 2> inside{room.w - left - right, room.h - top - bottom};
    Screen& screen = Screen::Instance();
    const std::array<int, 2> wanted{screen.Width(), screen.Height()};
    const std::array<int, 2> fitted = FitInside(wanted, inside);
    if (fitted == wanted) return;
    base::Log::Info("the window is {}×{}, of the screen's {}×{}, to fit the display's {}×{}", fitted[0], fitted[1],
                    wanted[0], wanted[1], room.w, room.h);
    screen.Resize(fitted[0], fitted[1]);
    SDL_SetWindowSize(window, fitted[0], fitted[1]);
    SDL_SetWindowPosition(window, room.x + left + (inside[0] - fitted[0]) / 2,
                          room.y + top + (inside[1] - fitted[1]) / 2);
}

}  // namespace

Window::VideoSystem::VideoSystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Input makes the first finger work the mouse by itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Left to choose, SDL would fall back on a driver that shows nothing. SDL_VIDEODRIVER still overrides this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) CannotOpen(SDL_GetError());
}

Window::VideoSystem::~VideoSystem() {
    SDL_Quit();
}

Window::Window(const std::string& title) : m_Window(nullptr, &SDL_DestroyWindow) {
    // X11 takes a finished picture as it is, with no need to load a graphics driver.
    if (SDL_GetCurrentVideoDriver() == std::string_view("x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    const Screen& screen = Screen::Instance();
    m_Window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.Width(),
                                    screen.Height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!m_Window) CannotOpen(SDL_GetError());
    FitOnDisplay(m_Window.get(), {});
    SDL_ShowWindow(m_Window.get());
    if (!SDL_GetWindowSurface(m_Window.get())) CannotOpen(SDL_GetError());

    m_Polling = Input::Instance().Polling.Subscribe([this] { Poll(); });
    m_Presenting = Application::Instance().On(Phase::Render).Subscribe([this] { Present(); });
}

void Window::Poll() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) m_Shown.reset();
        Dispatch(event);
    }
    if (Screen::Instance().neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    if (m_Framed) return;
    if (const std::optional<std::array<int, 4>> frame = FrameOf(m_Window.get())) {
        FitOnDisplay(m_Window.get(), *frame);
        m_Framed = true;
    }
}

void Window::Present() {
    const Bitmap& picture = Display::Instance().Draw();
    if (m_Shown == Display::Instance().PictureVersion()) return;
    const SDL_Surface* surface = SDL_GetWindowSurface(m_Window.get());
    if (!surface ||
        SDL_ConvertPixels(std::min(picture.Width(), surface->w), std::min(picture.Height(), surface->h),
                          SDL_PIXELFORMAT_RGBA32, picture.Pixels().data(), picture.Width() * 4, surface->format->format,
                          surface->pixels, surface->pitch) != 0 ||
        SDL_UpdateWindowSurface(m_Window.get()) != 0)
        throw base::Error("cannot show the frame: {}", SDL_GetError());
    m_Shown = Display::Instance().PictureVersion();
}

}  // namespace adit::engine
