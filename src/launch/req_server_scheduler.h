#pragma once

#include "core/scheduler.h"
#include "launch/retry_pause.h"

namespace adit::launch {

/// The launch member that asks the select-server endpoint for the game host and the analytics endpoint.
class ReqServerScheduler : public core::Scheduler<ReqServerScheduler> {
public:
    static void OnSchedulerRegister();

    engine::Routine Launching() override;

    /// In seconds, the limit of the first try. It doubles with each retry up to the longest, so that a slow network
    /// connects all the same, and a success starts it again from the first.
    static constexpr double kFirstTimeLimit = 1;
    static constexpr double kLongestTimeLimit = 8;

private:
    /// Before each series of tries that follows a question.
    RetryPause m_Pause;

    /// Of the next try, in seconds.
    double m_TimeLimit = kFirstTimeLimit;
};

}  // namespace adit::launch
