#include "kits/analytics/other_bridges.h"

#include <algorithm>

#include "base/json.h"
#include "device/system_info.h"
#include "engine/time.h"
#include "kits/analytics/bi_sdk.h"
#include "kits/analytics/sdk_logger.h"

namespace adit::kits {
namespace {

constexpr std::string_view kNotOnADevice =
    "非Android或iOS设备环境，不会执行事件上报 (not on a phone: events are not reported)";

constexpr std::pair<std::string_view, Text DeviceInfo::*> kDeviceInfoKeys[] = {
    {"appname", &DeviceInfo::AppName},
    {"appver", &DeviceInfo::AppVersionName},
    {"appvercode", &DeviceInfo::AppVersionCode},
    {"packagename", &DeviceInfo::PackageName},
    {"sdkver", &DeviceInfo::BISdkVersion},
    {"enginever", &DeviceInfo::EngineVersion},
    {"devicemodel", &DeviceInfo::DeviceModel},
    {"sysver", &DeviceInfo::SystemVersion},
    {"syslanguage", &DeviceInfo::SystemLanguage},
    {"timestamp", &DeviceInfo::TimeStamp},
    {"timezone", &DeviceInfo::TimeZone},
    {"devicecountry", &DeviceInfo::DeviceCounty},
    {"netstatus", &DeviceInfo::NetStatus},
    {"tags", &DeviceInfo::UserTags},
    {"userid", &DeviceInfo::UserID},
    {"androidid", &DeviceInfo::AndroidID},
    {"gps_adid", &DeviceInfo::GAID},
    {"idfv", &DeviceInfo::IDFV},
};

}  // namespace

void QMDIos::SetOnAttributeListener(AttributionListener listener) {
    QMDIosMessage::Shared().onAttributeChangedCallback = std::move(listener);
}

void DefaultPlatformAPI::GetDeviceInfo(DeviceInfoCallback callback) {
    const device::SystemInfo& system = device::SystemInfo::Instance();
    const ValueMap information{
        {"appname", system.ProductName()},
        {"appver", system.AppVersion()},
        {"appvercode", "1"},
        {"packagename", system.PackageName()},
        {"sdkver", std::string(BISdk::SdkVer)},
        {"enginever", std::string(device::kEngineVersion)},
        {"devicemodel", system.DeviceModel()},
        {"sysver", system.OperatingSystem()},
        {"syslanguage", system.Language()},
        {"timestamp", std::to_string(engine::Time::GetClock().UtcNow().UnixMilliseconds())},
        {"timezone", "0"},
        {"devicecountry", system.Country()},
        {"netstatus", "1"},
        {"tags", ToJson(ValueList(m_Tags.begin(), m_Tags.end()))},
        {"userid", "sample"},
    };
    if (callback) callback(ToJson(information));
}

void DefaultPlatformAPI::SetOnAttributeListener(AttributionListener listener) {
    if (listener) listener(m_AttributeData);
}

void DefaultPlatformAPI::TrackEvent(std::string_view, const std::string&, const ChannelSwitch&) {
    SDKLogger::LogWarning(kNotOnADevice);
}

void DefaultPlatformAPI::SetUserTag(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (std::find(m_Tags.begin(), m_Tags.end(), tag) == m_Tags.end()) m_Tags.push_back(tag);
}

void DefaultPlatformAPI::AFCustomEvent(const std::string&, const ValueMap&) {
    SDKLogger::LogWarning(kNotOnADevice);
}

QMDIosMessage::Callbacks& QMDIosMessage::Shared() {
    return base::Static<Callbacks>();
}

bool QMDIosMessage::Receive(std::string_view method, const std::string& text) {
    if (method == "deviceInfoCallback") {
        SDKLogger::Log({"回调设备信息：", text, " (the device information came)"});
        if (Shared().onDeviceInfoCallback) Shared().onDeviceInfoCallback(text);
    } else if (method == "onAttributeCallback") {
        SDKLogger::Log({"回调归因数据：", text, " (the attribution came)"});
        if (Shared().onAttributeChangedCallback) Shared().onAttributeChangedCallback(text);
    } else if (method == "onLogIOS") {
        SDKLogger::Log(text);
    } else if (method == "onWarningLogIOS") {
        SDKLogger::LogWarning(text);
    } else if (method == "onErrorLogIOS") {
        SDKLogger::LogError(text);
    } else {
        return false;
    }
    return true;
}

std::optional<DeviceInfo> DeviceInfo::FromJson(const Text& json) {
    if (!json || json->empty()) return std::nullopt;
    const base::JsonValue document = base::JsonValue::Parse(*json, "the device information");
    DeviceInfo information;
    for (const auto& [key, member] : kDeviceInfoKeys)
        if (const auto value = document.Find(key))
            information.*member = value->IsText() ? value->Text() : value->Dump();
    return information;
}

}  // namespace adit::kits
