#include "device/desktop/desktop_analytics_plugin.h"

#include <fmt/core.h>

#include "base/json.h"
#include "device/desktop/desktop_system_info.h"
#include "engine/time.h"
#include "engine/workers.h"

namespace adit::device {

using Text = const std::string&;

DesktopAnalyticsPlugin& DesktopAnalyticsPlugin::Instance() {
    return base::Static<DesktopAnalyticsPlugin>();
}

AndroidObject DesktopAnalyticsPlugin::MakeClass() {
    return AndroidObject(kClassName)
        .Define("setEngineSDKVer", [this](Text version) { m_SdkVersion = version; })
        .Define("setEngineVer", [this](Text version) { m_EngineVersion = version; })
        .Define("init", [this](const AndroidObject&, Text appId, Text, Text, bool) { m_AppId = appId; })
        .Define("setUserIsAgreePrivacyPolicy",
                [this](const AndroidObject&, bool agrees) { m_Consent.Set("agrees", agrees ? "true" : "false"); })
        .Define("isAgreePrivacyPolicy", [this](const AndroidObject&) { return m_Consent.Find("agrees") == "true"; })
        .Define("getInstance", [singleton = MakeSingleton()] { return singleton; });
}

AndroidObject DesktopAnalyticsPlugin::MakeSingleton() {
    AndroidObject plugin(kClassName);
    plugin.Define("trackEvent", [this](Text action, Text event, Text channels) {
        m_Events.Append(fmt::format(R"({{"action": {}, "event": {}, "channels": {}}})", base::JsonQuote(action),
                                    base::JsonQuote(event), base::JsonQuote(channels)));
    });
    plugin.Define("getDeviceInfo", [this](const AndroidObject& callback) {
        const std::string text = outcome == Outcome::Succeed ? DeviceInformation() : "";
        engine::Workers::Instance().Post([callback, text] { callback.Call("onDeviceInfo", text); });
    });
    plugin.Define("setOnAttributeListener", [this](const AndroidObject& listener) {
        if (outcome != Outcome::Succeed) return;
        engine::Workers::Instance().Post(
            [listener, text = Attribution(kChannel)] { listener.Call("onAttributionChanged", kChannel, text); });
    });
    plugin.Define("sendAttributeData", [this](Text channel, const AndroidObject& json) {
        m_SentAttribution[channel] = json.Call<std::string>("toString");
    });
    plugin.Define("getAttributionData", [this](const AndroidObject&, Text channel) { return Attribution(channel); });

    for (const char* change : {"setOnlineTimeParams", "removeOnlineTimeKeys"})
        plugin.Define(change, [this, change](const AndroidObject&, Text values) { NoteChange(change, values); });
    for (const char* change : {"sensorsProfileSet", "sensorsProfileSetOnce", "sensorsProfileIncrementNumber"})
        plugin.Define(change, [this, change](Text values) { NoteChange(change, values); });
    return plugin;
}

void DesktopAnalyticsPlugin::NoteChange(std::string_view change, const std::string& values) {
    m_Changes.Append(TextsToJson({{"change", std::string(change)}, {"values", values}}));
}

std::string DesktopAnalyticsPlugin::DeviceInformation() const {
    const SystemInfo& system = SystemInfo::Instance();
    return TextsToJson({
        {"androidid", AndroidId()},
        {"app_set_id", MachineId("app set")},
        {"appid", m_AppId},
        {"appname", system.ProductName()},
        {"appver", system.AppVersion()},
        {"devicecountry", system.Country()},
        {"devicemodel", system.DeviceModel()},
        {"enginever", m_EngineVersion},
        {"gps_adid", AdvertisingId()},
        {"packagename", system.PackageName()},
        {"sdkver", m_SdkVersion},
        {"syslanguage", system.Language()},
        {"sysver", system.OperatingSystem()},
        {"timestamp", std::to_string(engine::Time::GetClock().UtcNow().UnixMilliseconds())},
        {"userid", MachineId("analytics user")},
    });
}

std::string DesktopAnalyticsPlugin::Attribution(const std::string& channel) const {
    if (const auto sent = m_SentAttribution.find(channel); sent != m_SentAttribution.end()) return sent->second;
    return fmt::format(R"({{"channel": {}, "deviceid": "{}", "attribution": {{"af_status": "Organic"}}}})",
                       base::JsonQuote(channel), MachineId("attribution"));
}

}  // namespace adit::device
