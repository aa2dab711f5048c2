#pragma once

#include "base/enum_names.h"

namespace adit::engine {

/// How a tween's progress follows its time. "In" shapes the start, "Out" the end, "InOut" both.
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr auto EnumNames(Ease) {
    using enum Ease;
    return base::Names<Ease>({
        {"Linear", Linear},
        {"InSine", InSine}, {"OutSine", OutSine}, {"InOutSine", InOutSine},
        {"InQuad", InQuad}, {"OutQuad", OutQuad}, {"InOutQuad", InOutQuad},
        {"InCubic", InCubic}, {"OutCubic", OutCubic}, {"InOutCubic", InOutCubic},
        {"InQuart", InQuart}, {"OutQuart", OutQuart}, {"InOutQuart", InOutQuart},
        {"InQuint", InQuint}, {"OutQuint", OutQuint}, {"InOutQuint", InOutQuint},
        {"InExpo", InExpo}, {"OutExpo", OutExpo}, {"InOutExpo", InOutExpo},
        {"InCirc", InCirc}, {"OutCirc", OutCirc}, {"InOutCirc", InOutCirc},
        {"InBack", InBack}, {"OutBack", OutBack}, {"InOutBack", InOutBack},
        {"InElastic", InElastic}, {"OutElastic", OutElastic}, {"InOutElastic", InOutElastic},
        {"InBounce", InBounce}, {"OutBounce", OutBounce}, {"InOutBounce", InOutBounce},
    });
}
// clang-format on

/// Exactly 0 at 0 and 1 at 1; between them some eases overshoot. An unknown ease is linear.
float Eased(Ease ease, float t);

}  // namespace adit::engine
