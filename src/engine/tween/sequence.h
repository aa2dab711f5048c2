#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace adit::engine {

/// Tweens and callbacks on one timeline. It is put together before it first moves, from tweens that have not moved and
/// do not loop forever; anything else is an error. A tween's own delay puts it that much later.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) {}

    void Append(const std::shared_ptr<Tween>& tween) { Add(m_Duration, tween); }

    /// At the start of what was added last.
    void Join(const std::shared_ptr<Tween>& tween) { Add(m_LastStart, tween); }
    void Insert(float at, const std::shared_ptr<Tween>& tween) { Add(CheckedTime(at), tween); }

    void AppendInterval(float seconds);

    /// Called whenever the sequence passes that time forwards.
    void AppendCallback(base::Action callback) { AddCallback(m_Duration, std::move(callback)); }
    void InsertCallback(float at, base::Action callback) { AddCallback(CheckedTime(at), std::move(callback)); }

private:
    struct Item {
        double start;
        double end;
        std::shared_ptr<Tween> tween;
    };

    void CheckOpen() const;
    void Add(double at, const std::shared_ptr<Tween>& tween);
    void AddCallback(double at, base::Action callback);

    void Show(double time, const Pass& pass) override;
    void Release() override;

    /// In order of their start.
    std::vector<Item> m_Items;
    double m_LastStart = 0;
    std::optional<double> m_Shown;
};

}  // namespace adit::engine
