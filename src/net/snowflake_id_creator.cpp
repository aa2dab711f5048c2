/*
 * Builds each id from the UTC millisecond, the worker and a counter, all under the one lock that
 * also guards SetWorkerID().
 */
#include "net/snowflake_id_creator.h"

#include <mutex>

#include "base/error.h"
#include "base/statics.h"
#include "engine/time.h"

namespace adit::net {
namespace {

static_assert(SnowflakeIDcreator::maxWorkerId == 15 && SnowflakeIDcreator::sequenceMask == 1023 &&
              SnowflakeIDcreator::timestampLeftShift == 14);

struct SnowflakeState {
    std::mutex lockObj;
    int64_t workerId = 1;
    int64_t sequence = 0;
    int64_t lastTimestamp = -1;
};

int64_t Timestamp() {
    return engine::Time::GetClock().UtcNow().UnixMilliseconds();
}

}  // namespace

int64_t SnowflakeIDcreator::nextId() {
    auto& state = base::Static<SnowflakeState>();
    const std::lock_guard lock(state.lockObj);

    int64_t timestamp = Timestamp();
    if (timestamp < state.lastTimestamp)
        throw base::Error("Clock moved backwards.  Refusing to generate id for {} milliseconds",
                          state.lastTimestamp - timestamp);

    // The same millisecond counts up and a new one starts at 0. After 1023 the mask wraps to 0,
    // and a 0 in a millisecond already used makes the loop below spin, with the lock held, until
    // the clock moves on.
    state.sequence = timestamp == state.lastTimestamp ? (state.sequence + 1) & sequenceMask : 0;
    while (state.sequence == 0 && timestamp <= state.lastTimestamp) timestamp = Timestamp();
    state.lastTimestamp = timestamp;
    // One millisecond after twepoch, worker 1 and sequence 5 give 16384 + 1024 + 5 = 17413.
    return (timestamp - twepoch) << timestampLeftShift | state.workerId << workerIdShift | state.sequence;
}

void SnowflakeIDcreator::SetWorkerID(int64_t id) {
    auto& state = base::Static<SnowflakeState>();
    const std::lock_guard lock(state.lockObj);
    state.workerId = id;
}

}  // namespace adit::net
