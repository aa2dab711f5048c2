#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace adit::net {

/// One player's control input in a frame of a team battle. It is shared, so a change to an item of a frame stays.
struct MutiplayCtrData : std::enable_shared_from_this<MutiplayCtrData> {
    int32_t player_id = 0;
    float angle = 0;
};

/// One frame of a team battle, with every player's input.
struct SynBattleFrame {
    int32_t frame = 0;
    std::vector<std::shared_ptr<MutiplayCtrData>> datas;
};

}  // namespace adit::net
