/*
 * Builds two-key curves and evaluates a curve as cubic Hermite pieces, whose shape comes from the
 * values and slopes at both ends.
 */
#include "engine/curve.h"

#include "engine/fields.h"

namespace adit::engine {

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = endTime == startTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return {{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // The tangents stay 0, so the curve starts and ends level: from 0 to 1 it is 0.15625 at a
    // quarter of the time.
    return {{{startTime, startValue}, {endTime, endValue}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Written so that NaN also gets the first value.
    if (!(time > keys.front().time)) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& from = keys[i - 1];
        const Key& to = keys[i];
        if (time >= to.time) continue;

        // Above 0 even with keys at equal times, because `time` is not below `from` and is below
        // `to`.
        const float span = to.time - from.time;
        const float t = (time - from.time) / span;
        const float rest = 1 - t;
        return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
               t * t * ((3 - 2 * t) * to.value - rest * span * to.inTangent);
    }
    return keys.back().value;
}

void Curve::Key::Describe(Fields& fields) {
    fields("time", time)("value", value)("inTangent", inTangent)("outTangent", outTangent);
}

void Curve::Describe(Fields& fields) {
    fields("keys", keys);
}

}  // namespace adit::engine
