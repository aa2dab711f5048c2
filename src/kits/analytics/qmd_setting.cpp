/*
 * Lists the kit's settings fields by name, record by record, and gives a settings editor captions
 * for them. Each record's Describe hides the one of its base struct and calls it first, so
 * inherited fields come before its own, and the settings object hands over its three records
 * whole. A name in these lists and its name in the caption table must stay equal, since LabelOf
 * matches the exact text.
 */
#include "kits/analytics/qmd_setting.h"

#include "core/settings.h"
#include "engine/fields.h"

namespace adit::kits {
namespace {

constexpr std::pair<std::string_view, const char*> kCaptions[] = {
    {"AppID", "App ID"},
    {"AppKey", "App Secret Key"},
    {"SignWay", "Sign Way"},
    {"AF_enable", "是否使用内置AppsFlyer"},
    {"AF_devKey", "AppsFlyer Dev Key"},
    {"BI_track", "默认向BI转发事件"},
    {"AF_track", "默认向AppsFlyer转发事件"},
    {"Sensors_track", "默认向神策转发事件"},
    {"Sensors_disableAndroidID", "是否禁止SensorsData使用Android ID"},
    {"AF_appId", "Apple App ID"},
    {"AF_disableSKAdNetwork", "禁用AppsFlyer SKAdNetwork"},
    {"SKAdNetworkDayCauseCallbackEnable", "开启SKAdNetwork归因信息回传"},
    {"NSAdvertisingAttributionReportEndpoint", "SKAdNetwork归因信息回传地址"},
};

}  // namespace

void MacData::Describe(engine::Fields& fields) {
    fields("AppID", AppID)("AppKey", AppKey)("SignWay", SignWay);
}

// The key starts out from the program's own settings, so a new record already holds that text when
// Describe offers the field.
BaseData::BaseData() : AF_devKey(core::Settings().Text("attributionDevKey")) {}

void BaseData::Describe(engine::Fields& fields) {
    MacData::Describe(fields);
    fields("AF_enable", AF_enable)("AF_devKey", AF_devKey);
    fields("BI_track", BI_track)("AF_track", AF_track)("Sensors_track", Sensors_track);
}

void AndroidData::Describe(engine::Fields& fields) {
    BaseData::Describe(fields);
    fields("Sensors_disableAndroidID", Sensors_disableAndroidID);
}

void IosData::Describe(engine::Fields& fields) {
    BaseData::Describe(fields);
    fields("AF_appId", AF_appId)("AF_disableSKAdNetwork", AF_disableSKAdNetwork);
    fields("SKAdNetworkDayCauseCallbackEnable", SKAdNetworkDayCauseCallbackEnable);
    fields("NSAdvertisingAttributionReportEndpoint", NSAdvertisingAttributionReportEndpoint);
}

// Searches the table for the exact name. "AppKey" gives the caption "App Secret Key" and an empty
// toolTip, while "androidData" has no row and gives nullopt.
std::optional<LabelAttribute> QMDSetting::LabelOf(std::string_view field) {
    for (const auto& [name, caption] : kCaptions)
        if (name == field) return LabelAttribute{.name = caption};
    return std::nullopt;
}

void QMDSetting::Describe(engine::Fields& fields) {
    fields("androidData", androidData)("iosData", iosData)("macData", macData);
}

}  // namespace adit::kits
