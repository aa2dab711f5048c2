#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/enum_names.h"

namespace adit::kits {

enum class AnalyticsChannel : int32_t { appsflyer = 2, sensors = 3 };

constexpr auto EnumNames(AnalyticsChannel) {
    using enum AnalyticsChannel;
    return base::Names<AnalyticsChannel>({{"appsflyer", appsflyer}, {"sensors", sensors}});
}

/// Says to which channels the plugin forwards one event.
class ChannelSwitch {
public:
    /// In the order in which the channels were first named.
    using Flags = std::vector<std::pair<AnalyticsChannel, bool>>;

    class Builder {
    public:
        Builder& appendChannel(AnalyticsChannel channel) { return Set(channel, true); }
        Builder& removeChannel(AnalyticsChannel channel) { return Set(channel, false); }
        Builder& appendAllChannel() { return SetAll(true); }
        Builder& removeAllChannel() { return SetAll(false); }

        /// The switch shares the builder's flags, so later calls change it too.
        ChannelSwitch build() const { return ChannelSwitch(m_Flags); }

    private:
        Builder& Set(AnalyticsChannel channel, bool enabled);
        Builder& SetAll(bool enabled);

        std::shared_ptr<Flags> m_Flags = std::make_shared<Flags>();
    };

    /// One that names no channel. It also stands for no switch at all: the plugin gets the same for both.
    ChannelSwitch() = default;
    explicit ChannelSwitch(std::shared_ptr<const Flags> flags) : m_Flags(std::move(flags)) {}

    static Builder NewBuilder() { return {}; }
    static ChannelSwitch AllChannel() { return NewBuilder().appendAllChannel().build(); }

    bool IsChannelEnable(AnalyticsChannel channel) const;
    std::string ToJson() const;

private:
    std::shared_ptr<const Flags> m_Flags;
};

}  // namespace adit::kits
