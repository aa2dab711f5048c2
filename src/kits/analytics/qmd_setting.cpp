#include "kits/analytics/qmd_setting.h"

#include "core/settings.h"
#include "engine/fields.h"

namespace adit::kits {

void MacData::Describe(engine::Fields& fields) {
    fields("AppID", AppID)("AppKey", AppKey)("SignWay", SignWay);
}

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

void QMDSetting::Describe(engine::Fields& fields) {
    fields("androidData", androidData)("iosData", iosData)("macData", macData);
}

}  // namespace adit::kits
