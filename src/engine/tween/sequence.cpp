/*
 * Places tweens on one timeline and moves each of them as the sequence's own time moves.
 * Everything enters through Add(), which claims the tween and stretches the duration; Show() later
 * turns the sequence's time into that of each item.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "base/error.h"

namespace adit::engine {
namespace {

// Moving a sequence recurses, and at the end of a loop it moves what it holds three times.
constexpr int kMaxHeight = 8;

}  // namespace

void Sequence::CheckOpen() const {
    CheckFree();
    if (!m_Alive || m_Shown || m_Time >= 0) throw base::Error("the sequence has begun, or has been killed");
}

void Sequence::Add(double at, const std::shared_ptr<Tween>& tween) {
    CheckOpen();
    if (!tween || tween.get() == this || !tween->m_Alive || tween->m_Nested || tween->m_Revision != 0)
        throw base::Error("a sequence takes only another tween that has not begun and is in no sequence");
    if (tween->m_Loops == kForever) throw base::Error("a tween that loops forever cannot be part of a sequence");
    if (tween->m_Height >= kMaxHeight) throw base::Error("the sequences would be nested too deeply");

    tween->m_Nested = true;
    m_Height = std::max(m_Height, tween->m_Height + 1);
    m_LastStart = at;

    // A tween with a delay of 0.5 added at 2 starts at 2.5, but a following Join() still goes by
    // 2.
    const double start = at + tween->m_Delay;
    // Equal starts keep the order in which they were added.
    const auto later = std::upper_bound(m_Items.begin(), m_Items.end(), start,
                                        [](double time, const Item& item) { return time < item.start; });
    m_Duration = std::max(m_Duration, m_Items.insert(later, {start, start + tween->TotalDuration(), tween})->end);
}

void Sequence::AppendInterval(float seconds) {
    CheckOpen();
    m_LastStart = std::exchange(m_Duration, m_Duration + CheckedTime(seconds));
}

void Sequence::AddCallback(double at, base::Action callback) {
    // An empty sequence of length 0 carries the callback, so it is sorted and moved like any other
    // item.
    const auto instant = std::make_shared<Sequence>();
    instant->On(Moment::Complete, std::move(callback));
    Add(at, instant);
}

void Sequence::Show(double time, const Pass& pass) {
    // Backwards the items are undone last first, so that of two on one value the earlier has the last word.
    const bool backwards = time < std::exchange(m_Shown, time).value_or(kBeforeStart);
    for (size_t i = 0; i < m_Items.size() && IsAlive() && !pass.IsOvertaken(); ++i) {
        // The copy keeps the tween alive if a callback leads to Release(), which empties the list.
        const Item item = m_Items[backwards ? m_Items.size() - 1 - i : i];
        if (!item.tween->IsAlive())
            item.tween->Kill();
        else
            item.tween->MoveTo(time >= item.end ? item.tween->TotalDuration() : time - item.start, pass);
    }
}

void Sequence::Release() {
    for (const Item& item : std::exchange(m_Items, {})) item.tween->Kill();
}

}  // namespace adit::engine
