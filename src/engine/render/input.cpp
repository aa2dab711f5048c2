/*
 * Collects input reports in a queue and lets them take effect at the start of a frame, so answers
 * do not change within it. BeginFrame() clears what lasted one frame, raises Polling, then hands
 * the queue to the Apply() overloads until one answers false; the rest waits for the next frame.
 * The first finger is passed on as mouse reports.
 */
#include "engine/render/input.h"

#include "engine/application.h"

namespace adit::engine {

Input& Input::Instance() {
    return base::Static<Input>();
}

Input::Input() : m_Frame(Application::Instance().On(Phase::Input).Subscribe([this] { BeginFrame(); })) {}

void Input::Switches::Set(size_t which, bool down) {
    // A repeated report of the same state makes no new edge; down and up within one frame leave
    // both edges set.
    if (held.test(which) == down) return;
    held[which] = down;
    (down ? wentDown : wentUp)[which] = true;
}

void Input::BeginFrame() {
    m_Buttons = {m_Buttons.held};
    m_Keys = {m_Keys.held};
    m_MouseDelta = m_WheelDelta = {};
    m_Keystrokes.clear();
    std::erase_if(m_Touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
    for (Touch& touch : m_Touches) touch = {touch.fingerId, TouchPhase::Stationary, touch.position};

    Polling.RaiseGuarded();
    auto next = m_Queue.begin();
    for (bool more = true; more && next != m_Queue.end(); ++next)
        more = std::visit([this](const auto& report) { return Apply(report); }, *next);
    // The report that answered false has taken effect, so it goes too: of a queued press and
    // release, the release alone is left.
    m_Queue.erase(m_Queue.begin(), next);
}

bool Input::Apply(const MouseMove& move) {
    m_MouseDelta += move.position - m_MousePosition;
    m_MousePosition = move.position;
    return true;
}

bool Input::Apply(const MouseChange& change) {
    // A finger that lands has not travelled there from where the last one left.
    if (change.down) m_MousePosition = change.position;
    Apply(MouseMove{change.position});
    m_Buttons.Set(static_cast<size_t>(change.button), change.down);
    return false;
}

bool Input::Apply(const Wheel& wheel) {
    m_WheelDelta += wheel.notches;
    return true;
}

bool Input::Apply(const Finger& finger) {
    const auto touch =
        std::find_if(m_Touches.begin(), m_Touches.end(), [&](const Touch& t) { return t.fingerId == finger.id; });
    if (touch == m_Touches.end()) {
        if (finger.phase != TouchPhase::Began) return true;
        m_Touches.push_back({finger.id, TouchPhase::Began, finger.position});
        // Only a finger that lands alone takes the mouse; one still down when that finger lifts
        // does not inherit it.
        if (m_Touches.size() == 1) {
            m_MouseFinger = finger.id;
            Apply(MouseChange{finger.position, true});
        }
        return false;
    }

    const bool ended = finger.phase == TouchPhase::Ended;
    touch->phase = ended ? TouchPhase::Ended : TouchPhase::Moved;
    touch->delta += finger.position - touch->position;
    touch->position = finger.position;
    if (m_MouseFinger != finger.id) return !ended;
    if (!ended) return Apply(MouseMove{finger.position});
    m_MouseFinger.reset();
    return Apply(MouseChange{finger.position, false});
}

bool Input::Apply(const KeyChange& change) {
    m_Keys.Set(static_cast<size_t>(change.key), change.down);
    // A repeat of a held key is no edge for Set() but still counts as a keystroke.
    if (change.down) m_Keystrokes.push_back({.key = change.key});
    return true;
}

bool Input::Apply(const Typing& typing) {
    if (!typing.text.empty()) m_Keystrokes.push_back({.text = typing.text});
    return true;
}

}  // namespace adit::engine
