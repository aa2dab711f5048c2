#include "device/ad_mediation.h"

#include <fmt/core.h>

namespace adit::device {

std::string AdInfo::ToString() const {
    return fmt::format("{} ad {} of unit {}, from {}, worth {} USD", format, creativeId, adUnitId, network, revenue);
}

std::string AdError::ToString() const {
    return fmt::format("ad error {}: {}", code, message);
}

std::string AdReward::ToString() const {
    return fmt::format("reward of {} {}", amount, label);
}

}  // namespace adit::device
