/*
 * Records which channels an event goes to and writes that as JSON by channel name. The builder's
 * calls all end in Set, which keeps one flag per channel in the list that built switches share.
 */
#include "kits/analytics/channel_switch.h"

#include <algorithm>

#include "kits/analytics/analytics_value.h"

namespace adit::kits {

// A channel named before keeps its place and takes the new flag. Appending and then removing
// appsflyer leaves {"appsflyer":false}, not an empty object.
ChannelSwitch::Builder& ChannelSwitch::Builder::Set(AnalyticsChannel channel, bool enabled) {
    const auto named =
        std::find_if(m_Flags->begin(), m_Flags->end(), [&](const auto& flag) { return flag.first == channel; });
    if (named == m_Flags->end())
        m_Flags->emplace_back(channel, enabled);
    else
        named->second = enabled;
    return *this;
}

ChannelSwitch::Builder& ChannelSwitch::Builder::SetAll(bool enabled) {
    for (const auto& channel : EnumNames(AnalyticsChannel{})) Set(channel.value, enabled);
    return *this;
}

bool ChannelSwitch::IsChannelEnable(AnalyticsChannel channel) const {
    // Looks for the channel paired with true, so one that is disabled and one that was never named
    // both give false.
    return m_Flags && std::find(m_Flags->begin(), m_Flags->end(), std::pair(channel, true)) != m_Flags->end();
}

std::string ChannelSwitch::ToJson() const {
    ValueMap byName;
    // A default switch has no list and is written as {}.
    if (m_Flags)
        for (const auto& [channel, enabled] : *m_Flags) byName.Set(base::NameOf(channel), enabled);
    return kits::ToJson(std::move(byName));
}

}  // namespace adit::kits
