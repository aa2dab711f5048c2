#pragma once

#include "base/callback.h"
#include "kits/analytics/analytics_value.h"
#include "kits/analytics/channel_switch.h"

namespace adit::kits {

using DeviceInfoCallback = base::Callback<void(const Text& json)>;
using AttributionListener = base::Callback<void(const std::string& json)>;

/// The kit's bridge to the analytics plugin of one platform. For the main thread.
class IPlatformAPI {
public:
    virtual ~IPlatformAPI() = default;

    virtual void Init(const std::string& appId, const std::string& appKey, const std::string& signWay,
                      bool isDebug) = 0;

    /// The callback runs on the main thread.
    virtual void GetDeviceInfo(DeviceInfoCallback callback) = 0;

    /// The listener runs on the plugin's thread.
    virtual void SetOnAttributeListener(AttributionListener listener) = 0;

    virtual void SendAttributeData(const std::string& json) = 0;
    virtual Text GetAttributeData() = 0;
    virtual void SetUserIsAgreePrivatePolicy(bool isAgree) = 0;
    virtual bool IsUserAgreePrivatePolicy() = 0;
    virtual void SetOnlineTimeParams(const ValueMap& params) = 0;
    virtual void RemoveOnlineTimeKeys(const std::vector<std::string>& keys) = 0;
    virtual void SensorsProfileSet(const ValueMap& values) = 0;
    virtual void SensorsProfileSetOnce(const ValueMap& values) = 0;
    virtual void SensorsProfileIncrementNumber(const ValueMap& numbers) = 0;
    virtual void TrackEvent(std::string_view action, const std::string& json, const ChannelSwitch& channels) = 0;
};

}  // namespace adit::kits
