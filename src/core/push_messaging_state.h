#pragma once

#include <atomic>

#include "base/statics.h"

namespace adit::core {

/// Whether the push-messaging dependency check has succeeded. The check sets it, on a worker thread.
struct PushMessagingState {
    static PushMessagingState& Instance() { return base::Static<PushMessagingState>(); }

    std::atomic<bool> firebaseInited = false;
};

}  // namespace adit::core
