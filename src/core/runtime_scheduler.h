#pragma once

#include "core/scheduler.h"

namespace adit::core {

/// The first launch member: it fixes where bundles are kept, and the platform's folder on the content server.
/// The texts are empty until its launching pass.
class RuntimeScheduler : public Scheduler<RuntimeScheduler> {
public:
    static void OnSchedulerRegister();

    std::string UpdateServerUrl() const;

    std::string BuiltInCacheDirectory;
    std::string PersistentCacheDirectory;
    std::string TemporaryDirectory;
    std::string UpdatePlatformRelativeUrl;

    /// Only the scripts use this.
    std::string GameServerUrl;
};

/// Keeps bundles in "cache" of each of the application's folders, and asks the content server for Android's.
class RuntimeSchedulerAndroid : public RuntimeScheduler {
public:
    engine::Routine Launching() override;
};

}  // namespace adit::core
