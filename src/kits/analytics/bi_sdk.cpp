/*
 * Starts the analytics plugin and passes calls on to it, with a log line for most of them. Both
 * forms of Init run through StartOnce, which guards a start state shared by the whole program.
 * Calls that need a running plugin go through CheckInit first, which attempts a start from the
 * settings asset when none has happened. Events of either TrackEvent form end in Track, which
 * writes the event as JSON, logs it and hands it to the plugin.
 */
#include "kits/analytics/bi_sdk.h"

#include <algorithm>

#include "base/composite_format.h"
#include "base/statics.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "kits/analytics/events.h"
#include "kits/analytics/other_bridges.h"
#include "kits/analytics/qmd_android.h"
#include "kits/analytics/qmd_setting.h"
#include "kits/analytics/sdk_logger.h"
#include "kits/plugin/loom_util.h"

namespace adit::kits {
namespace {

// Starting marks a start in progress, so that calls made from within it do not begin another.
enum class InitState { NotStarted, Starting, Ready };

InitState& State() {
    return base::Static<InitState>();
}

// May run again after a failed start: it reuses the object and adds components only if they are
// missing. The two message components are added as a pair, so the first stands for both.
void InitSceneObject() {
    engine::Handle<engine::SceneObject> object = engine::SceneObject::Find(BISdk::kSceneObjectName);
    if (!object) {
        object = engine::SceneObject::Create(std::string(BISdk::kSceneObjectName));
        object->KeepAcrossScenes();
    }
    if (!object->GetComponent<QMDIosMessage>()) {
        object->AddComponent<QMDIosMessage>();
        object->AddComponent<QMDWebGLMessage>();
    }
    LoomUtil::Initialize();
}

// Blanks at either end are tolerated, since the text is trimmed before the search: " abc" passes
// and "a b" does not. The values themselves are not changed.
bool CheckInitParams(std::initializer_list<std::string_view> params) {
    const auto any = [&](bool (*test)(std::string_view)) { return std::any_of(params.begin(), params.end(), test); };
    if (any([](std::string_view param) { return param.empty(); })) {
        SDKLogger::LogError("Invalid parameters, Init param is null or empty.");
        return false;
    }
    if (any([](std::string_view param) { return base::Trim(param).find(' ') != std::string_view::npos; })) {
        SDKLogger::LogError("Invalid parameters, Init param contains blank space");
        return false;
    }
    return true;
}

bool StartPlugin(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) {
    // Refused parameters never reach the plugin, and the false result lets StartOnce return to
    // NotStarted.
    if (!CheckInitParams({appId, appKey, signWay})) return false;
    BISdk::PlatformApi().Init(appId, appKey, signWay, isDebug);
    SDKLogger::Log("Init complete");
    return true;
}

// Runs start unless a start is under way or has succeeded. If it returns false or something
// throws, the state goes back to NotStarted, so a later call can try again; an exception still
// reaches the caller.
template <class Start>
void StartOnce(std::string_view announcement, bool isDebug, Start start) {
    if (State() != InitState::NotStarted) return;
    // Set before the first log line, because a subscriber of the log may call back into the kit
    // from there.
    State() = InitState::Starting;
    try {
        // Comes before the announcement, so that the flag of this start already applies to it.
        SDKLogger::SetLogEnable(isDebug);
        SDKLogger::Log(announcement);
        InitSceneObject();
        State() = start() ? InitState::Ready : InitState::NotStarted;
    } catch (...) {
        State() = InitState::NotStarted;
        throw;
    }
}

void CheckInit() {
    // Starting is let through too, so a call made during the start goes on to the plugin without
    // waiting for it to finish.
    if (State() != InitState::NotStarted) return;
    SDKLogger::SetLogEnable(true);
    // A subscriber of the log may track this line, and come back here. That ends, since its own lines are not raised.
    SDKLogger::LogError("BISdk not init, please call BISdk.Init at first");
    // Init passes its own flag to SetLogEnable, so the logging switched on above lasts only until
    // this start begins. If the start fails, the next call that comes through here reports and
    // tries again.
    BISdk::Init(false);
}

// A null event is turned away before CheckInit, so it does not start the kit. logChannels affects
// the log line alone; the plugin gets the channels either way.
void Track(const QMEvent* event, const ChannelSwitch& channels, bool logChannels) {
    if (!event) return SDKLogger::LogError("上报事件对象为null (there is no event to report)");
    CheckInit();
    const std::string json = event->ToJson();
    SDKLogger::Log({"上报事件 ", event->GetEventClass(), " 参数：", json,
                    logChannels ? " 渠道：" + channels.ToJson() : "",
                    logChannels ? " (reporting an event, with its parameters and channels)"
                                : " (reporting an event, with its parameters)"});
    BISdk::PlatformApi().TrackEvent(event->GetEventClass(), json, channels);
}

}  // namespace

void BISdk::Init(bool isDebug) {
    StartOnce("Init with setting", isDebug, [&] {
        const auto setting = engine::Resources::Find<QMDSetting>(QMDSetting::AssetName);
        // Without the asset the start counts as failed, and the next attempt looks for it again.
        if (!setting) {
            SDKLogger::LogError("Cannot load BI config setting asset");
            return false;
        }
        const AndroidData& data = setting->androidData;
        return StartPlugin(data.AppID, data.AppKey, data.SignWay, isDebug);
    });
}

void BISdk::Init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) {
    StartOnce("Init with param", isDebug, [&] { return StartPlugin(appId, appKey, signWay, isDebug); });
}

bool BISdk::IsInitialized() {
    return State() == InitState::Ready;
}

// One shared instance serves every call, and callers see only the interface. The concrete platform
// is chosen here.
IPlatformAPI& BISdk::PlatformApi() {
    return base::Static<QMDAndroid>();
}

void BISdk::GetDeviceInfo(DeviceInfoCallback callback) {
    // Runs before the test of the callback, so even an empty callback causes a start.
    CheckInit();
    if (!callback) return;
    SDKLogger::Log("GetDeviceInfo");
    PlatformApi().GetDeviceInfo(std::move(callback));
}

// Does not start the kit, and so can be called ahead of Init. The same holds for the privacy
// policy and online time calls below.
void BISdk::SetOnAttributeListener(AttributionListener listener) {
    if (!listener) return;
    SDKLogger::Log("SetOnAttributeListener");
    PlatformApi().SetOnAttributeListener(std::move(listener));
}

void BISdk::SendAttributeData(const std::string& json) {
    CheckInit();
    SDKLogger::Log({"SendAttributeData data:", json});
    PlatformApi().SendAttributeData(json);
}

Text BISdk::GetAttributeData() {
    CheckInit();
    Text json = PlatformApi().GetAttributeData();
    // A missing text is logged as empty, but the caller still gets it as missing.
    SDKLogger::Log({"GetAttributeData: ", json.value_or("")});
    return json;
}

void BISdk::SetUserIsAgreePrivatePolicy(bool isAgree) {
    SDKLogger::Log({"SetUserIsAgreePrivatePolicy: ", base::ToText(isAgree)});
    PlatformApi().SetUserIsAgreePrivatePolicy(isAgree);
}

bool BISdk::IsUserAgreePrivatePolicy() {
    const bool isAgree = PlatformApi().IsUserAgreePrivatePolicy();
    SDKLogger::Log({"IsUserAgreePrivatePolicy: ", base::ToText(isAgree)});
    return isAgree;
}

void BISdk::SetOnlineTimeParams(const ValueMap& params) {
    // An empty map is no request to clear anything: the plugin is not called.
    if (params.IsEmpty()) return;
    SDKLogger::Log({"SetOnlineTimeParams param:", Util::dic2json(params)});
    PlatformApi().SetOnlineTimeParams(params);
}

void BISdk::RemoveOnlineTimeKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    // The keys become a list of values for the log only, so "a" and "b" appear as ["a","b"]. The
    // plugin gets the original keys.
    SDKLogger::Log({"RemoveOnlineTimeKeys:", ToJson(ValueList(keys.begin(), keys.end()))});
    PlatformApi().RemoveOnlineTimeKeys(keys);
}

void BISdk::TrackEvent(const QMEvent* event, const ChannelSwitch& channels) {
    Track(event, channels, true);
}

// With false the switch names no channel at all, which differs from naming one as disabled. With
// true it names appsflyer and leaves sensors unnamed.
void BISdk::TrackEvent(const QMEvent* event, bool isForwardAppsFlyer) {
    ChannelSwitch::Builder channels;
    if (isForwardAppsFlyer) channels.appendChannel(AnalyticsChannel::appsflyer);
    Track(event, channels.build(), false);
}

// Missing texts reach the builder as missing, not as empty ones. The same goes for the
// registration event below.
void BISdk::TrackCustomEvent(Text eventId, Text eventName, const ValueMap& params, const ChannelSwitch& channels) {
    CustomEvent::Builder()
        .SetEventID(std::move(eventId))
        .SetEventName(std::move(eventName))
        .AddCustomParam(params)
        .TrackEvent(channels);
}

void BISdk::TrackRegisterEvent(Text channel, Text userName, const ValueMap& params, const ChannelSwitch& channels) {
    RegisterEvent::Builder()
        .Channel(std::move(channel))
        .UserName(std::move(userName))
        .AddCustomParam(params)
        .TrackEvent(channels);
}

void BISdk::TrackCCPAEvent(bool isAgree, const ValueMap& params, const ChannelSwitch& channels) {
    CCPAEvent::Builder().SetIsAgree(isAgree).AddCustomParam(params).TrackEvent(channels);
}

}  // namespace adit::kits
