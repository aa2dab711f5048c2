#include "net/snowflake_id_creator.h"

#include <mutex>

#include "base/error.h"
#include "base/statics.h"
#include "engine/time.h"

namespace adit::net {
namespace {

constexpr int64_t kEpochMilliseconds = 68'020;
constexpr int kSequenceBits = 10;
constexpr int kWorkerBits = 4;
constexpr int64_t kSequenceMask = (1 << kSequenceBits) - 1;

struct SnowflakeState {
    std::mutex lock;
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
    const std::lock_guard lock(state.lock);

    int64_t timestamp = Timestamp();
    if (timestamp < state.lastTimestamp)
        throw base::Error("Clock moved backwards.  Refusing to generate id for {} milliseconds",
                          state.lastTimestamp - timestamp);

    state.sequence = timestamp == state.lastTimestamp ? (state.sequence + 1) & kSequenceMask : 0;
    while (state.sequence == 0 && timestamp <= state.lastTimestamp) timestamp = Timestamp();
    state.lastTimestamp = timestamp;
    return (timestamp - kEpochMilliseconds) << (kWorkerBits + kSequenceBits) | state.workerId << kSequenceBits |
           state.sequence;
}

void SnowflakeIDcreator::SetWorkerID(int64_t id) {
    auto& state = base::Static<SnowflakeState>();
    const std::lock_guard lock(state.lock);
    state.workerId = id;
}

}  // namespace adit::net
