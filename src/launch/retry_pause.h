#pragma once

#include <random>
#include <string>

#include "engine/routine.h"

namespace adit::launch {

/// The pause before a request that failed is made again. The first lasts at least a second, each further one twice as
/// long up to at least a minute, and each is spread at random by a fifth either way, so that the devices that failed
/// together do not come back together. A success starts the pauses again from the first.
///
/// The pauses run in real time: a game that runs faster must not ask more often.
class RetryPause {
public:
    /// The least that the first pause, and the longest, last; in seconds.
    static constexpr double kShortest = 1;
    static constexpr double kLongest = 60;

    /// How far a pause may be from its middle, as a share of it.
    static constexpr double kSpread = 0.2;

    /// The next try waits: for a pause twice as long as the last, unless a success comes first.
    void Failed() { m_Owed = true; }
    void Succeeded();

    /// The length of the pause that the next try must wait, which is then no longer owed, or 0 when it owes none.
    double Take();

    /// The length of a pause as long as the first, which leaves the others as they are: for tries that are made again
    /// without asking anyone.
    double Shortest();

    /// Waits out the pause that the next try owes, if any, and logs how long in the name of `label`.
    engine::Routine Wait(std::string label);

private:
    double Spread(double middle);

    bool m_Owed = false;
    int m_Taken = 0;

    /// Each device has its own: a script that seeds the engine's random numbers must not put them in step.
    std::mt19937 m_Random{std::random_device()()};
};

}  // namespace adit::launch
