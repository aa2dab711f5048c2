#pragma once

#include <bitset>
#include <string>
#include <variant>
#include <vector>

#include "base/enum_names.h"
#include "base/event.h"
#include "engine/maths.h"

namespace adit::engine {

enum class MouseButton { Primary, Secondary, Middle };

constexpr auto EnumNames(MouseButton) {
    return base::Names<MouseButton>(
        {{"Primary", MouseButton::Primary}, {"Secondary", MouseButton::Secondary}, {"Middle", MouseButton::Middle}});
}

enum class Key {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1
};

constexpr auto EnumNames(Key) {
    return base::Names<Key>({{"None", Key::None},
                             {"Escape", Key::Escape},
                             {"Return", Key::Return},
                             {"Backspace", Key::Backspace},
                             {"Delete", Key::Delete},
                             {"Tab", Key::Tab},
                             {"Space", Key::Space},
                             {"Left", Key::Left},
                             {"Right", Key::Right},
                             {"Up", Key::Up},
                             {"Down", Key::Down},
                             {"Home", Key::Home},
                             {"End", Key::End},
                             {"PageUp", Key::PageUp},
                             {"PageDown", Key::PageDown},
                             {"F1", Key::F1}});
}

enum class TouchPhase { Began, Moved, Stationary, Ended };

constexpr auto EnumNames(TouchPhase) {
    return base::Names<TouchPhase>({{"Began", TouchPhase::Began},
                                    {"Moved", TouchPhase::Moved},
                                    {"Stationary", TouchPhase::Stationary},
                                    {"Ended", TouchPhase::Ended}});
}

struct Touch {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;

    /// How far it has moved since the last frame.
    Vector2 delta;
};

/// A piece of typed text, or else a key that went down or repeated.
struct Keystroke {
    std::string text;
    Key key = Key::None;
};

/// What the player does with mouse, fingers and keys. It stands still within a frame. Positions are screen points.
///
/// The first finger on the screen also works the mouse and its primary button, so most code need only ask about those.
class Input {
public:
    struct MouseMove {
        Vector2 position;
    };
    struct MouseChange {
        Vector2 position;
        bool down = true;
        MouseButton button = MouseButton::Primary;
    };
    struct Wheel {
        Vector2 notches;
    };
    struct Finger {
        int32_t id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;
    };
    struct KeyChange {
        Key key = Key::None;
        bool down = true;
    };
    struct Typing {
        std::string text;
    };
    using Report = std::variant<MouseMove, MouseChange, Wheel, Finger, KeyChange, Typing>;

    static Input& Instance();

    Input();

    /// The one way in, for the window and for tests. Reports take effect at the start of the next frame. What follows a
    /// press or release of a button or finger waits for the frame after, so even the quickest click is seen as a press
    /// and then a release, each at its own place.
    void Inject(Report report) { m_Queue.push_back(std::move(report)); }

    /// Raised at the start of each frame, for sources to inject what they have.
    base::Event<> Polling;

    const Vector2& MousePosition() const { return m_MousePosition; }

    /// How far the mouse and its wheel have moved since the last frame.
    const Vector2& MouseDelta() const { return m_MouseDelta; }
    const Vector2& WheelDelta() const { return m_WheelDelta; }

    bool IsHeld(MouseButton button) const { return Switches::Test(m_Buttons.held, button); }
    bool WentDown(MouseButton button) const { return Switches::Test(m_Buttons.wentDown, button); }
    bool WentUp(MouseButton button) const { return Switches::Test(m_Buttons.wentUp, button); }

    bool IsHeld(Key key) const { return Switches::Test(m_Keys.held, key); }
    bool WentDown(Key key) const { return Switches::Test(m_Keys.wentDown, key); }
    bool WentUp(Key key) const { return Switches::Test(m_Keys.wentUp, key); }

    /// The fingers on the screen, with those that left it in this frame.
    const std::vector<Touch>& Touches() const { return m_Touches; }

    /// This frame's typing, in order.
    const std::vector<Keystroke>& Keystrokes() const { return m_Keystrokes; }

private:
    struct Switches {
        using Bits = std::bitset<32>;

        template <class Enum>
        static bool Test(const Bits& bits, Enum which) {
            return static_cast<size_t>(which) < bits.size() && bits[static_cast<size_t>(which)];
        }

        void Set(size_t which, bool down);

        Bits held, wentDown, wentUp;
    };

    void BeginFrame();

    // Each answers whether further reports may take effect in this frame.
    bool Apply(const MouseMove& move);
    bool Apply(const MouseChange& change);
    bool Apply(const Wheel& wheel);
    bool Apply(const Finger& finger);
    bool Apply(const KeyChange& change);
    bool Apply(const Typing& typing);

    std::vector<Report> m_Queue;
    Vector2 m_MousePosition;
    Vector2 m_MouseDelta;
    Vector2 m_WheelDelta;
    Switches m_Buttons;
    Switches m_Keys;
    std::vector<Touch> m_Touches;
    std::optional<int32_t> m_MouseFinger;
    std::vector<Keystroke> m_Keystrokes;
    base::Subscription m_Frame;
};

}  // namespace adit::engine
