#pragma once

#include "kits/analytics/platform_api.h"
#include "kits/analytics/qm_event.h"

namespace adit::kits {

/// The facade of the publisher's analytics kit. Every call goes to the plugin at once; one that needs the kit started
/// first tries to start it, and goes on either way. For the main thread.
struct BISdk {
    static constexpr std::string_view SdkVer = "5.6.0";
    static constexpr std::string_view kSceneObjectName = "QMDSdk";

    /// Starts from the settings asset. Once a start has succeeded, later ones do nothing.
    static void Init(bool isDebug);
    static void Init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug);
    static bool IsInitialized();
    static IPlatformAPI& PlatformApi();

    static void GetDeviceInfo(DeviceInfoCallback callback);
    static void SetOnAttributeListener(AttributionListener listener);
    static void SendAttributeData(const std::string& json);
    static Text GetAttributeData();
    static void SetUserIsAgreePrivatePolicy(bool isAgree);
    static bool IsUserAgreePrivatePolicy();
    static void SetOnlineTimeParams(const ValueMap& params);
    static void RemoveOnlineTimeKeys(const std::vector<std::string>& keys);

    /// A null event is logged as an error.
    static void TrackEvent(const QMEvent* event, const ChannelSwitch& channels);
    static void TrackEvent(const QMEvent* event, bool isForwardAppsFlyer);
    static void TrackEventWithAF(const QMEvent* event) { TrackEvent(event, true); }

    static void TrackCustomEvent(Text eventId, Text eventName, const ValueMap& params = {},
                                 const ChannelSwitch& channels = {});
    static void TrackRegisterEvent(Text channel, Text userName, const ValueMap& params = {},
                                   const ChannelSwitch& channels = {});
    static void TrackCCPAEvent(bool isAgree, const ValueMap& params = {}, const ChannelSwitch& channels = {});

    static void SensorsProfileSet(const ValueMap& values) { PlatformApi().SensorsProfileSet(values); }
    static void SensorsProfileSetOnce(const ValueMap& values) { PlatformApi().SensorsProfileSetOnce(values); }
    static void SensorsProfileIncrementNumber(const ValueMap& numbers) {
        PlatformApi().SensorsProfileIncrementNumber(numbers);
    }

    static void SensorsProfileSet(const std::string& key, const Value& value) { SensorsProfileSet({{key, value}}); }
    static void SensorsProfileSetOnce(const std::string& key, const Value& value) {
        SensorsProfileSetOnce({{key, value}});
    }
    static void SensorsProfileIncrementNumber(const std::string& key, double number) {
        SensorsProfileIncrementNumber({{key, number}});
    }
};

}  // namespace adit::kits
