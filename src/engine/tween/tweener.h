#pragma once

#include "engine/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace adit::engine {

/// A tween of one value. It reads where that starts when it first moves, so in a sequence it goes on from where the
/// earlier tweens left it.
class Tweener final : public Tween {
public:
    /// Puts the value at that share of its way, which an ease may take below 0 and above 1.
    using Motion = base::Callback<void(float progress)>;

    /// Reads the start and lays out the way. With `relative` the end is counted from the start.
    using Plan = base::Callback<Motion(bool relative)>;

    Tweener(Plan plan, float duration) : Tween(CheckedTime(duration)), m_Plan(std::move(plan)) {}

    void SetEase(Ease ease);

    /// The curve is read from 0 to 1.
    void SetEaseCurve(Curve curve) { m_Curve = std::move(curve); }

    /// An error once the start has been read, as is From().
    void SetRelative();

    /// Runs the other way: the value jumps to the given end at once, and comes back to where it is now.
    void From();

private:
    void CheckUnplanned() const;
    void Place(float progress);

    void Show(double time, const Pass& pass) override;
    void Release() override;

    Plan m_Plan;
    Motion m_Motion;
    Ease m_Ease = Ease::Linear;
    std::optional<Curve> m_Curve;
    bool m_Relative = false;
    bool m_From = false;
};

}  // namespace adit::engine
