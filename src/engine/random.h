#pragma once

#include <cstdint>

namespace adit::engine {

/// The engine's random numbers. For the main thread, and not for secrets.
struct Random {
    static void Seed(uint32_t seed);

    /// From `min` up to but not including `max`. Equal limits give `min`; reversed ones count down from it.
    static int32_t Range(int32_t min, int32_t max);

    /// Both ends included.
    static float Range(float min, float max);
};

}  // namespace adit::engine
