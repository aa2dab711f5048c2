#include "launch/retry_pause.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

namespace adit::launch {
namespace {

// The middles are placed so that even the shortest spread of a pause keeps to its least length.
constexpr double kFirstMiddle = RetryPause::kShortest / (1 - RetryPause::kSpread);
constexpr double kLongestMiddle = RetryPause::kLongest / (1 - RetryPause::kSpread);

}  // namespace

void RetryPause::Succeeded() {
    m_Owed = false;
    m_Taken = 0;
}

double RetryPause::Take() {
    if (!std::exchange(m_Owed, false)) return 0;
    const double middle = std::min(std::ldexp(kFirstMiddle, std::min(m_Taken, 30)), kLongestMiddle);
    ++m_Taken;
    return Spread(middle);
}

double RetryPause::Shortest() {
    return Spread(kFirstMiddle);
}

double RetryPause::Spread(double middle) {
    return middle * std::uniform_real_distribution(1 - kSpread, 1 + kSpread)(m_Random);
}

engine::Routine RetryPause::Wait(std::string label) {
    const double seconds = Take();
    if (seconds <= 0) co_return;
    base::Log::Info("{}: the next try is in {:.1f} s", label, seconds);
    co_await engine::RealSeconds(seconds);
}

}  // namespace adit::launch
