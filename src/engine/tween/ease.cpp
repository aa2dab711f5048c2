#include "engine/tween/ease.h"

#include <cmath>

#include "engine/maths.h"

namespace adit::engine {
namespace {

/// The end of a fall, and before it three hops, each twice as long and four times as high as the one before.
float Bounce(float t) {
    constexpr float kUnit = 1.f / 22;
    float start = 0;
    for (float half = kUnit;; half *= 2) {
        if (t <= start + 2 * half) {
            const float fromTop = t - start - half;
            return (half * half - fromTop * fromTop) / (64 * kUnit * kUnit);
        }
        start += 2 * half;
    }
}

/// The "In" form of each family, in the order of the enumeration. The other two forms are made from it.
constexpr float (*kFamilies[])(float) = {
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return (std::exp2(10 * t) - 1) / 1023; },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return t * t * (2.7f * t - 1.7f); },
    [](float t) { return (std::exp2(10 * t) - 1) / 1023 * std::cos((1 - t) * 6.5f * kPi); },
    Bounce,
};

}  // namespace

float Eased(Ease ease, float t) {
    t = Clamp01(t);
    if (t == 0 || t == 1 || ease <= Ease::Linear || ease > Ease::InOutBounce) return t;

    const int index = static_cast<int>(ease) - 1;
    const auto in = kFamilies[index / 3];
    switch (index % 3) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

}  // namespace adit::engine
