#include "kits/analytics/qmd_android.h"

#include "device/system_info.h"
#include "kits/analytics/bi_sdk.h"
#include "kits/analytics/sdk_logger.h"
#include "kits/plugin/loom_util.h"

namespace adit::kits {
namespace {

using device::AndroidObject;

constexpr std::string_view kAttributionChannel = "appsflyer";

AndroidObject QMDGetDeviceInfoCallback(const DeviceInfoCallback& callback) {
    return AndroidObject("com.qmdsdk.www.api.IGetDeviceInfoCallback").Define("onDeviceInfo", [callback](Text json) {
        if (json == "") json.reset();
        LoomUtil::QueueOnMainThread([callback, json] {
            SDKLogger::Log({"获取设备信息回调：", json.value_or(""), " (the device information came)"});
            if (callback) callback(json);
        });
    });
}

AndroidObject QMDAttributeCallback(const AttributionListener& listener) {
    return AndroidObject("com.qmdsdk.www.api.QMAttributionListener")
        .Define(
            "onAttributionChanged",
            [listener](const std::string& channel, const std::string& attribution) {
                SDKLogger::Log({"回调归因数据 channel:", channel, " attr:", attribution, " (the attribution changed)"});
                if (listener) listener(attribution);
            })
        .Define("onAppOpenAttribution", [](const std::string& channel, const std::string& attribution) {
            SDKLogger::Log({"归因打开回调执行 channel:", channel, " attr:", attribution,
                            " (the app was opened from an attribution)"});
        });
}

}  // namespace

const AndroidObject& QMDAndroid::currentActivity() {
    if (!m_CurrentActivity) m_CurrentActivity = AndroidObject::CurrentActivity();
    return m_CurrentActivity;
}

const AndroidObject& QMDAndroid::qmdSdk() {
    if (!m_QmdSdk) m_QmdSdk = m_Logical.Call<AndroidObject>("getInstance");
    return m_QmdSdk;
}

void QMDAndroid::Init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) {
    m_Logical.Call("setEngineSDKVer", BISdk::SdkVer);
    m_Logical.Call("setEngineVer", device::kEngineVersion);
    m_Logical.Call("init", currentActivity(), appId, appKey, signWay, isDebug);
}

void QMDAndroid::GetDeviceInfo(DeviceInfoCallback callback) {
    qmdSdk().Call("getDeviceInfo", QMDGetDeviceInfoCallback(callback));
}

void QMDAndroid::SetOnAttributeListener(AttributionListener listener) {
    qmdSdk().Call("setOnAttributeListener", QMDAttributeCallback(listener));
}

void QMDAndroid::SendAttributeData(const std::string& json) {
    qmdSdk().Call("sendAttributeData", kAttributionChannel, AndroidObject::New("org.json.JSONObject", json));
}

Text QMDAndroid::GetAttributeData() {
    return qmdSdk().Call<Text>("getAttributionData", currentActivity(), kAttributionChannel);
}

void QMDAndroid::SetUserIsAgreePrivatePolicy(bool isAgree) {
    m_Logical.Call("setUserIsAgreePrivacyPolicy", currentActivity(), isAgree);
}

bool QMDAndroid::IsUserAgreePrivatePolicy() {
    return m_Logical.Call<bool>("isAgreePrivacyPolicy", currentActivity());
}

void QMDAndroid::SetOnlineTimeParams(const ValueMap& params) {
    qmdSdk().Call("setOnlineTimeParams", currentActivity(), Util::dic2json(params));
}

void QMDAndroid::RemoveOnlineTimeKeys(const std::vector<std::string>& keys) {
    qmdSdk().Call("removeOnlineTimeKeys", currentActivity(), ToJson(ValueList(keys.begin(), keys.end())));
}

void QMDAndroid::SensorsProfileSet(const ValueMap& values) {
    qmdSdk().Call("sensorsProfileSet", Util::dic2json(values));
}

void QMDAndroid::SensorsProfileSetOnce(const ValueMap& values) {
    qmdSdk().Call("sensorsProfileSetOnce", Util::dic2json(values));
}

void QMDAndroid::SensorsProfileIncrementNumber(const ValueMap& numbers) {
    qmdSdk().Call("sensorsProfileIncrementNumber", ToJson(numbers));
}

void QMDAndroid::TrackEvent(std::string_view action, const std::string& json, const ChannelSwitch& channels) {
    qmdSdk().Call("trackEvent", action, json, channels.ToJson());
}

}  // namespace adit::kits
