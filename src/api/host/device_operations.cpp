#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/log.h"
#include "core/global_variable.h"
#include "device/android.h"
#include "device/system_info.h"
#include "engine/application.h"
#include "lua/export.h"
#include "platform/app_services.h"
#include "script/game_to_lua_interface.h"

namespace adit::api {
namespace {

using base::Log;
using platform::MobileNotificationsMessage;
using Host = LuaToGameInterface;
using Text = const std::optional<std::string>&;

device::SystemInfo& System() {
    return device::SystemInfo::Instance();
}

std::string Logged(std::string_view label, std::string answer) {
    Log::Info("{}{}", label, answer);
    return answer;
}

std::string LocalIPAddress() {
    const std::vector<std::string> addresses = System().HostAddresses();
    return addresses.empty() ? "0.0.0.0" : addresses.front();
}

std::string GetNetStatus() {
    switch (System().NetworkReachability()) {
        case device::Reachability::Carrier: return "4G/5G";
        case device::Reachability::Local: return "wifi";
        case device::Reachability::None: return "break";
    }
    return "";
}

std::string GetVersion() {
    const auto activity = device::AndroidObject::Class(script::GameToLuaInterface::MainActivityName);
    return Logged("GetVersionName", activity.Call<std::string>("GetVersionName"));
}

void Quit() {
    engine::Application::Instance().Quit();
}

// Every argument of a mail is encoded, since a "&" or a "?" in one would add a header.
std::string Encoded(Text text, std::string_view alsoKept = {}) {
    return base::PercentEncode(text.value_or(""), alsoKept);
}

void OpenMail(Text address, const std::string& headers) {
    System().OpenUrl(Logged("OpenEmail ", fmt::format("mailto:{}?{}", Encoded(address, "@"), headers)));
}

void OpenEmail(Text address, Text subject, Text body) {
    OpenMail(address, fmt::format("subject={}&body={}", Encoded(subject), Encoded(body)));
}

void OpenEmailAndUser(Text address, Text userId) {
    const std::string product = base::ReplaceAll(System().ProductName(), " ", "");
    OpenMail(address, fmt::format("subject={}:{}", Encoded(product), Encoded(userId)));
}

void SendNotificationsMessage(Host& host, Text title, Text info, int32_t minutes) {
    MobileNotificationsMessage::Send(title.value_or(""), info.value_or(""), minutes, host.ChannelId);
}

void CancelNotificationsMessage(Host& host) {
    MobileNotificationsMessage::CancelIfDelivered(host.ChannelId);
}

}  // namespace

void ExportDeviceOperations() {
    using core::GlobalVariable;
    lua::Scope::Extend<Host>()
        .Method("GetDeviceName", [](Host&) { return Logged("GetDeviceName = ", System().DeviceName()); })
        .Method("GetDeviceModelName", [](Host&) { return Logged("GetDeviceModelName = ", System().DeviceModel()); })
        .Method("GetUniqueId", [](Host&) { return System().UniqueIdentifier(); })
        .Method("GetAndroidID", [](Host&) { return GlobalVariable::Instance().AndroidID; })
        .Method("GetGPSADID", [](Host&) { return GlobalVariable::Instance().GPS_ADID; })
        .Method("GetCountry", [](Host&) { return GlobalVariable::Instance().AndroidCountry; })
        .Forward<&LocalIPAddress>("LocalIPAddress")
        .Forward<&LocalIPAddress>("GetClientIP")
        .Forward<&GetNetStatus>("GetNetStatus")
        .Forward<&GetVersion>("GetVersion")
        .Method("GetDefaultLanguage", [](Host&) { return System().Language() == "de" ? "trans_de" : "trans_en"; })
        .Forward<&Quit>("Quit")
        .Forward<&Quit>("ClientUpdate")
        .Forward<&platform::RestartApplication>("RestartAndroid")
        .Forward<&OpenEmail>("OpenEmail")
        .Forward<&OpenEmailAndUser>("OpenEmailAndUser")
        .Method<&SendNotificationsMessage>("SendNotificationsMessage")
        .Method<&CancelNotificationsMessage>("CancelNotificationsMessage")

        // The customer-service screens are not part of this build.
        .Method("showElva", [](Host&, Text, int32_t, int32_t, Text, Text) {})
        .Method("showFaq", [](Host&, Text, int32_t, int32_t, Text, Text, Text, std::string_view /*tags*/) {});
}

}  // namespace adit::api
