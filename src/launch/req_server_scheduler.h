#pragma once

#include "core/scheduler.h"
#include "launch/retry_pause.h"

namespace adit::launch {

/// The launch member that asks the select-server endpoint for the game host and the analytics endpoint.
class ReqServerScheduler : public core::Scheduler<ReqServerScheduler> {
public:
    static void OnSchedulerRegister();

    engine::Routine Launching() override;

private:
    /// Before each series of tries that follows a question.
    RetryPause m_Pause;
};

}  // namespace adit::launch
