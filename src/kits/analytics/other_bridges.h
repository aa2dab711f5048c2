#pragma once

#include "device/message_receiver.h"
#include "kits/analytics/platform_api.h"

namespace adit::kits {

/// A bridge that sends nothing anywhere.
class SilentPlatformAPI : public IPlatformAPI {
public:
    void Init(const std::string&, const std::string&, const std::string&, bool) override {}
    void GetDeviceInfo(DeviceInfoCallback) override {}
    void SendAttributeData(const std::string&) override {}
    Text GetAttributeData() override { return std::nullopt; }
    void SetUserIsAgreePrivatePolicy(bool) override {}
    bool IsUserAgreePrivatePolicy() override { return false; }
    void SetOnlineTimeParams(const ValueMap&) override {}
    void RemoveOnlineTimeKeys(const std::vector<std::string>&) override {}
    void SensorsProfileSet(const ValueMap&) override {}
    void SensorsProfileSetOnce(const ValueMap&) override {}
    void SensorsProfileIncrementNumber(const ValueMap&) override {}
    void TrackEvent(std::string_view, const std::string&, const ChannelSwitch&) override {}
};

/// The bridge on iOS. It hears of attribution through QMDIosMessage, and sends nothing.
class QMDIos final : public SilentPlatformAPI {
public:
    void SetOnAttributeListener(AttributionListener listener) override;
};

/// The bridge for a build that runs on no device.
class DefaultPlatformAPI final : public SilentPlatformAPI {
public:
    void GetDeviceInfo(DeviceInfoCallback callback) override;
    void SetOnAttributeListener(AttributionListener listener) override;
    void SendAttributeData(const std::string& json) override { m_AttributeData = json; }
    Text GetAttributeData() override { return m_AttributeData; }
    void SetUserIsAgreePrivatePolicy(bool isAgree) override { m_IsUserAgreePrivatePolicy = isAgree; }
    bool IsUserAgreePrivatePolicy() override { return m_IsUserAgreePrivatePolicy; }
    void TrackEvent(std::string_view action, const std::string& json, const ChannelSwitch& channels) override;

    void SetUserTag(const std::vector<std::string>& tags);
    void AFCustomEvent(const std::string& eventName, const ValueMap& customParams);

private:
    std::string m_AttributeData = R"({"channel":"appsflyer","deviceid":"sample","attribution":)"
                                  R"({"af_status":"Organic","af_message":"sample","is_first_launch":true}})";
    bool m_IsUserAgreePrivatePolicy = false;
    std::vector<std::string> m_Tags;
};

/// Receives the iOS plugin's messages, on the scene object "QMDSdk".
class QMDIosMessage final : public device::MessageReceiver {
public:
    struct Callbacks {
        DeviceInfoCallback onDeviceInfoCallback;
        AttributionListener onAttributeChangedCallback;
    };

    static Callbacks& Shared();

    bool Receive(std::string_view method, const std::string& text) override;
};

class QMDWebGLMessage final : public engine::Component {};

/// A typed view of the plugin's device information.
struct DeviceInfo {
    /// Nothing for a missing or empty text.
    static std::optional<DeviceInfo> FromJson(const Text& json);

    Text AppName, AppVersionName, AppVersionCode, PackageName, BISdkVersion, EngineVersion;
    Text DeviceModel, SystemVersion, SystemLanguage, TimeStamp, TimeZone, DeviceCounty, NetStatus;
    Text UserTags, UserID, AndroidID, GAID, IDFV;
};

}  // namespace adit::kits
