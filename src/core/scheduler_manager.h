#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/scheduler.h"

namespace adit::core {

/// Collects the schedulers before the first scene loads, creates them on the application object, and runs the four
/// passes of the launch over them.
struct SchedulerManager {
    using Factory = std::function<ISchedulerEvent&(engine::SceneObject& applicationObject)>;

    /// A scheduler of this order is created first, and takes no part in the passes.
    static constexpr int32_t kOffLaunchList = INT32_MIN;

    static void Register(Factory factory, int32_t order);
    static void Construct(engine::SceneObject& applicationObject);

    /// The launch members, ascending by order. Empty until Construct().
    static const std::vector<engine::Handle<engine::Component>>& SchedulerLaunchList();

    // In ascending order, but for the recovery.
    static void LaunchBegin();
    static void LaunchEnd();
    static engine::Routine Launching();
    static engine::Routine Recovery();
};

}  // namespace adit::core
