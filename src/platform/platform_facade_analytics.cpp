/*
 * Starts the analytics kit and sends it the game's events, passing their names on to the social
 * kit once that is initialized. initBI also hooks the log, so that logged errors become events
 * through the same path as the game's own. Attribution data arrives later through a callback and
 * replaces what was held; the callback and the getter share one lock.
 */
#include "base/json.h"
#include "core/global_variable.h"
#include "engine/application.h"
#include "game/util/game_utils.h"
#include "kits/analytics/qmd_sdk.h"
#include "platform/platform_facade.h"
#include "script/game_to_lua_interface.h"

namespace adit::platform {
namespace {

using device::SocialSdk;
using kits::BISdk;
using kits::Text;

void OnDeviceInfo(const Text& answer) {
    const std::string json = answer.value_or("");
    base::Log::Info("getDeviceInfo:{}", json);
    if (const auto id = base::JsonValue::Parse(json, "the device information").Find("app_set_id"))
        game::GameUtils::SetBiSetID(id->Text());
}

// An event that comes before the social kit is initialized is dropped here, not queued.
void LogSocialEvent(const Text& name) {
    if (SocialSdk::Instance().IsInitialized()) SocialSdk::Instance().LogAppEvent(name.value_or(""));
}

}  // namespace

void PlatformFacade::initBI() {
    // This hook and the attribution listener below capture this, so the facade must outlive both.
    m_LogHook = base::LogHub::Instance().Received.Subscribe([this](const base::LogLine& line) { HandleLog(line); });

    // Before the kit starts, or its scene object would be made without this component.
    const engine::Handle<kits::QMDSdk> legacy = kits::QMDSdk::getInstance();
    BISdk::Init(core::GlobalVariable::IsDebug());
    legacy->getDeviceInfo(&OnDeviceInfo);
    BISdk::SetOnAttributeListener([this](const std::string& json) {
        base::Log::Info("onAttributionChanged{}", json);
        const std::lock_guard lock(m_AttributionLock);
        m_AttributionJson = json;
    });
    logCustomEvent("StartStep_Awake", "StartStep_Awake");
}

// The log does not raise what its subscribers write, so an error on the way out of here is not reported in turn.
void PlatformFacade::HandleLog(const base::LogLine& line) {
    if (line.level != base::LogLevel::Error || engine::Application::Instance().IsQuitRequested()) return;
    logCustomEvent("log_error", "log_error", {{"logString", line.message}, {"stackTrace", line.trace}});
}

// TrackCustomEvent takes the id first, the reverse of this signature. Both are Text, so swapped
// arguments would still compile.
void PlatformFacade::logCustomEvent(const Text& eventName, const Text& eventId, const kits::ValueMap& params) {
    BISdk::TrackCustomEvent(eventId, eventName, params);
    LogSocialEvent(eventName);
}

void PlatformFacade::logCustomEventBq(const Text& eventName, const Text& eventId, const kits::ValueMap& params) {
    BISdk::TrackCustomEvent(eventId, eventName, params);
    // The script side and the social kit get the name without params.
    script::GameToLuaInterface::Instance().SendBq(eventName.value_or(""), "");
    LogSocialEvent(eventName);
}

void PlatformFacade::setUserIsAgreePrivatePolicy(bool isAgree) {
    BISdk::SetUserIsAgreePrivatePolicy(isAgree);
}

std::string PlatformFacade::GetAttributionJson() const {
    const std::lock_guard lock(m_AttributionLock);
    // The copy is made before the lock is released, so a later answer cannot change it under the
    // caller.
    return m_AttributionJson;
}

void PlatformFacade::logEventPurchase(const kits::PurchaseReport& report) {
    // Comes before the test check, so a test purchase is still tracked on this channel and skips
    // the social kit alone.
    report.ToEvent()->TrackEvent(
        kits::ChannelSwitch::NewBuilder().appendChannel(kits::AnalyticsChannel::appsflyer).build());
    if (report.isTest || !SocialSdk::Instance().IsInitialized()) return;
    // The price counts hundredths: 499 is reported as 4.99.
    SocialSdk::Instance().LogPurchase(static_cast<float>(report.price) / 100, report.currency.value_or(""),
                                      {{"packagename", report.itemid.value_or("")}});
}

}  // namespace adit::platform
