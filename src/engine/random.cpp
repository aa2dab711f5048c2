/*
 * Draws integers and floats from one shared Mersenne Twister, seeded by the system's random device
 * until Seed is called.
 */
#include "engine/random.h"

#include <cmath>
#include <random>

#include "base/statics.h"

namespace adit::engine {
namespace {

struct Generator {
    std::mt19937 engine{std::random_device()()};
};

std::mt19937& Engine() {
    return base::Static<Generator>().engine;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (min == max) return min;
    // Limits 2 and 5 give 2 to 4; reversed, 5 and 2 give 3 to 5.
    return (min < max ? std::uniform_int_distribution(min, max - 1)
                      : std::uniform_int_distribution(max + 1, min))(Engine());
}

float Random::Range(float min, float max) {
    // A float holds integers up to 2^24 exactly, so no step is rounded.
    constexpr int32_t kSteps = 1 << 24;
    return std::lerp(min, max, static_cast<float>(Range(0, kSteps + 1)) / kSteps);
}

}  // namespace adit::engine
