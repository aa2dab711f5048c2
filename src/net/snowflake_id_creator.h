#pragma once

#include <cstdint>

namespace adit::net {

/// Makes ids that grow with time and are unique within the process. From the highest bit down, an id holds the
/// millisecond since twepoch (50 bits), the worker (4) and a sequence number within the millisecond (10). Any thread
/// may ask.
struct SnowflakeIDcreator {
    /// Milliseconds after 1970-01-01 00:00:00 UTC.
    static constexpr int64_t twepoch = 68'020;

    static constexpr int workerIdBits = 4;
    static constexpr int64_t maxWorkerId = ~(int64_t{-1} << workerIdBits);
    static constexpr int sequenceBits = 10;
    static constexpr int workerIdShift = sequenceBits;
    static constexpr int timestampLeftShift = sequenceBits + workerIdBits;
    static constexpr int64_t sequenceMask = ~(int64_t{-1} << sequenceBits);

    /// When a millisecond's ids are used up it waits for the next. A clock that went back is an error, and changes
    /// nothing.
    static int64_t nextId();

    /// The worker is 1 unless this says otherwise. The id is not checked against maxWorkerId.
    static void SetWorkerID(int64_t id);
};

}  // namespace adit::net
