/*
 * Moves the platform layer's plain records across its borders: user data out to a script table,
 * payment data in from one, and SDK ids and keys in from the settings. The records keep no link to
 * their source, so a later change there needs a new call.
 */
#include "platform/platform_records.h"

#include "core/settings.h"
#include "script/lua_manager.h"

namespace adit::platform {

// Scripts look these fields up by the literal key, so renaming a member must not change its key.
lua::ScriptTable SDKUserInfo::ToLuaTable() const {
    lua::ScriptTable table = core::Base::LuaManager().NewTable();
    table.Set("uid", uid);
    table.Set("channelid", channelid);
    table.Set("token", token);
    table.Set("jsonStr", jsonStr);
    return table;
}

SDKConfigInfo SDKConfigInfo::FromSettings() {
    const base::Settings& settings = core::Settings();
    // Designated initializers must follow the order in which the struct declares its fields, so
    // reordering them there breaks this. The settings keys differ from the field names.
    return {
        .appid = settings.Text("accountAppId"),
        .appkey = settings.Text("accountAppKey"),
        .gamePlusAppID = settings.Text("gamePlusAppId"),
        .gameAnalyticsGameKey = settings.Text("gameAnalyticsGameKey"),
        .gameAnalyticsSecretKey = settings.Text("gameAnalyticsSecretKey"),
        .appsflyerDevKey = settings.Text("attributionDevKey"),
        .ironSourceAppKey = settings.Text("adSourceAppKey"),
        .admodid = settings.Text("adNetworkAppId"),
        .admodid1 = settings.Text("adNetworkUnitId1"),
        .admodid2 = settings.Text("adNetworkUnitId2"),
    };
}

AnalyticsConfigInfo AnalyticsConfigInfo::FromSettings() {
    const base::Settings& settings = core::Settings();
    // The two signWay fields are not named here and so keep their default from the declaration.
    return {
        .android_appid_bi = settings.Text("analyticsAndroidAppId"),
        .android_appkey_bi = settings.Text("analyticsAndroidAppKey"),
        .ios_app_id_bi = settings.Text("analyticsIosAppId"),
        .ios_appkey_bi = settings.Text("analyticsIosAppKey"),
    };
}

bool PayData::ParseFromLuatable(const lua::ScriptTable& table) {
    if (!table) return false;
    const lua::ScriptValue uid = table.Get("appUid");
    // A nil uid clears appUid and still counts as success; the other fields are left as they were.
    appUid = uid.IsNil() ? "" : uid.AsText();
    return true;
}

ResponseMessage::ResponseMessage(bool succ, ChannelType platformType, ResponseErrorLevel errorLevel, std::string data,
                                 bool isKey, int32_t responseCode, std::string title)
    : succ(succ),
      platformType(platformType),
      errorLevel(errorLevel),
      responseCode(responseCode),
      title(std::move(title)),
      m_Data(std::move(data)),
      m_IsKey(isKey) {}

}  // namespace adit::platform
