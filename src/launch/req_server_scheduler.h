#pragma once

#include "core/scheduler.h"

namespace adit::launch {

/// The launch member that asks the select-server endpoint for the game host and the analytics endpoint.
class ReqServerScheduler : public core::Scheduler<ReqServerScheduler> {
public:
    static void OnSchedulerRegister();

    engine::Routine Launching() override;
};

}  // namespace adit::launch
