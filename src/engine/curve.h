#pragma once

#include <vector>

namespace adit::engine {

class Fields;

/// An easing curve: cubic pieces through keys, flat before the first and after the last.
struct Curve {
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;

        void Describe(Fields& fields);
    };

    /// In order of time.
    std::vector<Key> keys;

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// With no keys, 0.
    float Evaluate(float time) const;

    void Describe(Fields& fields);
};

}  // namespace adit::engine
