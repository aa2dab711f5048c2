#pragma once

#include <cstdint>

namespace adit::net {

/// Makes ids that grow with time and are unique within the process. From the highest bit down, an id holds the
/// millisecond (50 bits), the worker (4) and a sequence number within the millisecond (10). Any thread may ask.
struct SnowflakeIDcreator {
    /// When a millisecond's ids are used up it waits for the next. A clock that went back is an error.
    static int64_t nextId();

    /// The worker is 1 unless this says otherwise.
    static void SetWorkerID(int64_t id);
};

}  // namespace adit::net
