#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "core/push_messaging_state.h"
#include "device/push_messaging.h"
#include "game/util/game_utils.h"
#include "kits/analytics/qmd_sdk.h"
#include "lua/export.h"
#include "platform/platform_facade.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using Table = const lua::ScriptTable&;
using Text = const kits::Text&;

platform::PlatformFacade& Facade() {
    return platform::PlatformFacade::Instance();
}

kits::ValueMap Params(Table table) {
    if (!table) throw base::Error("the table of custom parameters is nil");
    kits::ValueMap params;
    for (const auto& [key, value] : table.Pairs()) params.Set(key.ToText(), value.ToText());
    return params;
}

kits::ValueMap OptionalParams(Table table) {
    return table ? Params(table) : kits::ValueMap();
}

void BIEvent(Text name, Text id, Table params) {
    Facade().logCustomEvent(name, id ? id : name, OptionalParams(params));
}

void AFBIEvent(Text name, Table params) {
    Facade().logAppsFlyerCustomEvent(name, OptionalParams(params));
}

void TrackAd(Text type, Text adtype, Text entryid, Text adid, Text adplatform, Text positionid, Text levelid,
             Text userlevel, Text toplevelid, int32_t coinnum, int32_t diamondnum, int32_t starnum, Table params) {
    Facade().trackAd({type, adtype, entryid, adid, adplatform, positionid, levelid, userlevel, toplevelid, coinnum,
                      diamondnum, starnum, Params(params)});
}

void TrackLevel(Text type, Text levelid, Text userlevel, Text activityid, int32_t playtimes, Text leveltype,
                Text result, Text source, Text abtest, int32_t usepropcont, Text toplevelid, int32_t coinnum,
                int32_t diamondnum, int32_t starnum, Table params) {
    Facade().trackLevel({type, levelid, userlevel, activityid, playtimes, leveltype, result, source, abtest,
                         usepropcont, toplevelid, coinnum, diamondnum, starnum, Params(params)});
}

void LogEventPurchase(Text channel, Text itemid, Text itemName, int32_t usdPrice, int32_t price, Text currency,
                      bool isTest, bool isTrial, bool isScalp, Table params) {
    Facade().logEventPurchase(
        {channel, itemid, itemName, usdPrice, price, currency, isTest, isTrial, isScalp, Params(params)});
}

void TrackProduct(Text type, Text proptype, Text propid, Text propname, int32_t propnum, int32_t propnewnum, Text scene,
                  Text levelid, Text userlevel, Text uniqueid, Text source, Text abtest, Text toplevelid, Text inlevel,
                  Table params) {
    kits::QMDSdk::getInstance()->trackProduct({type, proptype, propid, propname, propnum, propnewnum, scene, levelid,
                                               userlevel, uniqueid, source, abtest, toplevelid, inlevel,
                                               Params(params)});
}

void LogEventLogin(Text type, Text channel, Text name, int64_t intime, int64_t outtime, Text toplevelid, Text userlevel,
                   int32_t coinnum, int32_t diamondnum, int32_t starnum, Table params) {
    Facade().logEventLogin(
        {type, channel, name, intime, outtime, toplevelid, userlevel, coinnum, diamondnum, starnum, Params(params)});
}

void TrackEventLoading(bool success, Table params) {
    Facade().trackEventLoading({success, Params(params)});
}

void LogEventCompletedTutorial(Text type, Text state, Text channel, Text levelid, Text userlevel, Text abtest,
                               int32_t length, Text userfrom, Table params) {
    Facade().logEventCompletedTutorial(
        {type, state, channel, levelid, userlevel, abtest, length, userfrom, Params(params)});
}

void LogEventRegist(Text channel, Text name, Table params) {
    Facade().logEventRegist({channel, name, Params(params)});
}

void FireBaseEvent(const std::string& name, Text parameterName, Text parameterValue) {
    if (!core::PushMessagingState::Instance().firebaseInited) return;
    std::map<std::string, std::string> parameters;
    if (!parameterName.value_or("").empty() && !parameterValue.value_or("").empty())
        parameters[*parameterName] = *parameterValue;
    device::PushMessaging::Instance().LogEvent(name, parameters);
}

}  // namespace

void ExportAnalyticsOperations() {
    lua::Scope::Extend<Host>()
        .Forward<&BIEvent>("BIEvent")
        .Forward<&AFBIEvent>("AFBIEvent")
        .Forward<&TrackAd>("TrackAd")
        .Forward<&TrackLevel>("TrackLevel")
        .Forward<&LogEventPurchase>("LogEventPurchase")
        .Forward<&TrackProduct>("TrackProduct")
        .Forward<&LogEventLogin>("LogEventLogin")
        .Forward<&TrackEventLoading>("TrackEventLoading")
        .Forward<&LogEventCompletedTutorial>("logEventCompletedTutorial")
        .Forward<&LogEventRegist>("LogEventRegist")
        .Forward<&FireBaseEvent>("FireBaseEvent")
        .Method("SendCardBIMsg", [](Host&, const std::string& name) { FireBaseEvent(name, {}, {}); })
        .Method("SendBIMsg", [](Host&, const std::string& name, Table) { FireBaseEvent(name, {}, {}); })
        .Method("GetAttributionJson", [](Host&) { return Facade().GetAttributionJson(); })
        .Forward<&game::GameUtils::GetAppsFlyerUid>("GetAppsFlyerUid")
        .Forward<&game::GameUtils::GetBISetID>("GetBISetID")
        .Forward<&game::GameUtils::GetBIUserID>("GetBIUserID")

        // The services behind these are not part of this build.
        .Method("SendTAEvent", [](Host&, Text) {})
        .Method("SendTAEvent", [](Host&, Text, Table) {})
        .Method("TALogin", [](Host&, Text) {})
        .Method("TALogout", [](Host&) {})
        .Method("UpdateGameBIInfo", [](Host&, Text, Text, Text, Text, Text, Text, Text) {})
        .Method("SendBIMsgC", [](Host&, Text, const lua::Rest&) {})
        .Method("SendEventToPlatform", [](Host&, int32_t, Table) {})
        .Method("SendEventToFacebook", [](Host&, int32_t, Table) {});
}

}  // namespace adit::api
