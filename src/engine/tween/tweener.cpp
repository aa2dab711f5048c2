/*
 * Turns a time within a loop into an eased progress, and at the first placing trades m_Plan for
 * the motion that later ones use.
 */
#include "engine/tween/tweener.h"

#include "base/error.h"

namespace adit::engine {

void Tweener::SetEase(Ease ease) {
    m_Ease = ease;
    m_Curve.reset();
}

void Tweener::CheckUnplanned() const {
    if (!m_Plan && IsAlive()) throw base::Error("the tween has read its start already");
}

void Tweener::SetRelative() {
    CheckUnplanned();
    m_Relative = true;
}

void Tweener::From() {
    CheckUnplanned();
    m_From = true;
    Place(0);
}

void Tweener::Place(float progress) {
    if (m_Plan && IsAlive()) {
        // The plan may run a getter that kills the tween, and the motion must not come back after
        // Release.
        Motion motion = std::exchange(m_Plan, nullptr)(m_Relative);
        if (IsAlive()) m_Motion = std::move(motion);
    }
    if (m_Motion && IsAlive()) m_Motion(m_From ? 1 - progress : progress);
}

void Tweener::Show(double time, const Pass&) {
    // A duration of 0 is not divided by: time 0 already gives 1.
    const float t = time < 0 ? 0 : time >= Duration() ? 1 : static_cast<float>(time / Duration());
    Place(m_Curve ? m_Curve->Evaluate(t) : Eased(m_Ease, t));
}

void Tweener::Release() {
    m_Plan = nullptr;
    m_Motion = nullptr;
}

}  // namespace adit::engine
