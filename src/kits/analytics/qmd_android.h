#pragma once

#include "device/android.h"
#include "kits/analytics/platform_api.h"

namespace adit::kits {

/// Turns every operation into one call on the Android analytics plugin, whether or not that was initialised.
class QMDAndroid final : public IPlatformAPI {
public:
    static device::AndroidValue ToStringArray(std::vector<std::string> texts) { return texts; }

    void Init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) override;
    void GetDeviceInfo(DeviceInfoCallback callback) override;
    void SetOnAttributeListener(AttributionListener listener) override;
    void SendAttributeData(const std::string& json) override;
    Text GetAttributeData() override;
    void SetUserIsAgreePrivatePolicy(bool isAgree) override;
    bool IsUserAgreePrivatePolicy() override;
    void SetOnlineTimeParams(const ValueMap& params) override;
    void RemoveOnlineTimeKeys(const std::vector<std::string>& keys) override;
    void SensorsProfileSet(const ValueMap& values) override;
    void SensorsProfileSetOnce(const ValueMap& values) override;
    void SensorsProfileIncrementNumber(const ValueMap& numbers) override;
    void TrackEvent(std::string_view action, const std::string& json, const ChannelSwitch& channels) override;

private:
    const device::AndroidObject& currentActivity();
    const device::AndroidObject& qmdSdk();

    device::AndroidObject m_Logical = device::AndroidObject::Class("com.qmdsdk.www.logical.QMDSDKLogical");
    device::AndroidObject m_CurrentActivity;
    device::AndroidObject m_QmdSdk;
};

}  // namespace adit::kits
