/*
 * Moves a tween's time and turns each move into a shown state and the callbacks that go with it.
 * The frame step, Rewind, Seek and Complete all go through Drive, which catches failures and
 * bounds how deep callbacks may nest; MoveTo then splits the time into a loop and a place within
 * it. Drive and Kill raise m_Revision, so that a pass still running further up the stack finds
 * itself overtaken and stops.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "base/statics.h"

namespace adit::engine {
namespace {

// A callback may move a tween, whose callback may move a tween, and so on.
constexpr int kMaxDriveDepth = 32;

struct DriveDepth {
    int value = 0;
};

}  // namespace

double Tween::CheckedTime(float seconds) {
    if (!std::isfinite(seconds)) throw base::Error("a tween's time must be a finite number");
    return std::max(seconds, 0.f);
}

void Tween::CheckFree() const {
    if (m_Nested && m_Alive) throw base::Error("the tween is part of a sequence");
}

void Tween::SetLoops(int count, LoopType type) {
    CheckFree();
    // -3 becomes kForever, while 0 and 1 both mean one loop.
    m_Loops = count < 0 ? kForever : std::max(count, 1);
    m_LoopType = type;
}

void Tween::SetDelay(float seconds) {
    CheckFree();
    m_Delay = CheckedTime(seconds);
}

void Tween::SetTarget(const Handle<Object>& target) {
    if (IsAlive()) m_Target = target ? std::optional(target) : std::nullopt;
}

void Tween::On(Moment moment, base::Action callback) {
    if (m_Alive) m_Callbacks[static_cast<size_t>(moment)] = std::move(callback);
}

void Tween::Play() {
    CheckFree();
    m_Backwards = false;
    m_Playing = !IsComplete();
}

void Tween::PlayBackwards() {
    CheckFree();
    m_Backwards = true;
    m_Playing = m_Time >= 0;
}

void Tween::Pause() {
    CheckFree();
    m_Playing = false;
}

void Tween::Rewind() {
    Pause();
    // The delay is waited for again, but m_Started stays as it is, so that Start is not called a
    // second time.
    m_Waited = 0;
    Drive(kBeforeStart, false);
}

void Tween::Restart() {
    Rewind();
    Play();
}

void Tween::Seek(float seconds) {
    CheckFree();
    Drive(CheckedTime(seconds), false);
}

void Tween::Complete() {
    CheckFree();
    if (m_Loops != kForever) Drive(TotalDuration(), true);
}

void Tween::Kill() {
    if (!std::exchange(m_Alive, false)) return;
    // Release or the clearing of the callbacks may drop the last other reference to this tween.
    const std::shared_ptr<Tween> keep = shared_from_this();
    ++m_Revision;
    // Copied out before the clearing, which lets go of what the callbacks hold.
    const base::Action onKill = m_Callbacks[static_cast<size_t>(Moment::Kill)];
    std::fill(std::begin(m_Callbacks), std::end(m_Callbacks), nullptr);
    Release();
    if (onKill) base::Guarded(onKill);
}

double Tween::TotalDuration() const {
    return m_Loops == kForever ? std::numeric_limits<double>::infinity() : m_Duration * m_Loops;
}

void Tween::Advance(float scaled, float unscaled) {
    if (!IsAlive()) return Kill();
    const double step = m_Unscaled ? unscaled : scaled;
    if (!m_Playing || step == 0) return;

    if (m_Backwards) {
        // Set before Drive, so that a callback can still change it. At 0.25 a step of 0.1 goes on
        // to 0.15, while one of 0.25 or more ends before the start.
        m_Playing = m_Time > step;
        return Drive(m_Playing ? m_Time - step : kBeforeStart, true);
    }
    if (m_Time >= 0) return Drive(m_Time + step, true);
    m_Waited += step;
    // What was waited beyond the delay is played at once: with a delay of 1 and 1.25 waited, the
    // tween begins at 0.25. m_Waited stays at the delay, so that coming back here without a Rewind
    // does not wait again.
    if (m_Waited >= m_Delay) Drive(std::exchange(m_Waited, m_Delay) - m_Delay, true);
}

void Tween::Drive(double time, bool callsBack) {
    if (!IsAlive()) return Kill();
    int& depth = base::Static<DriveDepth>().value;
    if (depth >= kMaxDriveDepth) throw base::Error("the callbacks of tweens move each other without end");

    const std::shared_ptr<Tween> keep = shared_from_this();
    const Pass pass{*this, ++m_Revision, callsBack};
    ++depth;
    const bool moved = base::Guarded([&] { MoveTo(time, pass); });
    --depth;

    // The last callback may have set it going again.
    const bool over = callsBack && !pass.IsOvertaken() && IsComplete() && !m_Playing;
    if (!moved || (over && m_AutoKill)) Kill();
}

void Tween::MoveTo(double time, const Pass& pass) {
    time = time < 0 ? kBeforeStart : std::min(time, TotalDuration());
    if (pass.callsBack && time == TotalDuration()) m_Playing = false;
    if (time == m_Time) return;
    const auto goesOn = [&] { return IsAlive() && !pass.IsOvertaken(); };

    if (pass.callsBack && !std::exchange(m_Started, true)) Call(Moment::Start, pass);
    if (!goesOn()) return;

    const bool forwards = time > m_Time;
    const double loop = LoopAt(time);
    // m_Time changes before anything is shown, so that a setter that asks for Elapsed() gets the
    // new time.
    const double formerLoop = LoopAt(std::exchange(m_Time, time));
    if (loop != formerLoop) {
        // The loop that is left is played out; the next starts from its own edge. Whole loops between are skipped.
        const auto edge = [&](double of, bool end) { return end != IsReversed(of) ? m_Duration : kBeforeStart; };
        // From loop 0 into loop 1, Restart shows the end and then the start, while PingPong has
        // the end on both sides and shows it once.
        const double left = edge(formerLoop, forwards);
        const double entered = edge(loop, !forwards);
        Show(left, pass);
        if (entered != left && goesOn()) Show(entered, pass.Silent());
    }

    // Rounding must not keep the end from being reached exactly.
    const double inLoop = IsComplete() ? m_Duration : std::clamp(time - loop * m_Duration, 0., m_Duration);
    const double shown = IsReversed(loop) ? m_Duration - inLoop : inLoop;
    // A reversed loop that comes back to 0 counts as before the start, so that what takes no time
    // is undone too.
    if (goesOn()) Show(time < 0 || (IsReversed(loop) && shown == 0) ? kBeforeStart : shown, pass);

    Call(Moment::Update, pass);
    if (forwards && (loop != formerLoop || IsComplete())) Call(Moment::Loop, pass);
    if (IsComplete()) Call(Moment::Complete, pass);
}

double Tween::LoopAt(double time) const {
    if (time < 0) return 0;
    const double last = m_Loops == kForever ? std::numeric_limits<double>::infinity() : m_Loops - 1;
    if (m_Duration == 0) return m_Loops == kForever ? 0 : last;
    // The very end belongs to the last loop: 3 loops of 2 seconds at time 6 give 3, held to 2.
    return std::min(std::floor(time / m_Duration), last);
}

bool Tween::IsReversed(double loop) const {
    return m_LoopType == LoopType::PingPong && std::fmod(loop, 2) == 1;
}

void Tween::Call(Moment moment, const Pass& pass) const {
    const base::Action& callback = m_Callbacks[static_cast<size_t>(moment)];
    if (callback && pass.callsBack && IsAlive() && !pass.IsOvertaken()) callback();
}

}  // namespace adit::engine
