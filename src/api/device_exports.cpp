#include "api/exports.h"
#include "device/ad_mediation.h"
#include "device/system_info.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace device;

SystemInfo& System() {
    return SystemInfo::Instance();
}

void ExportSystemInfo(const lua::Scope& scope) {
    scope.Enum<Reachability>("Reachability");
    scope.Enum<RuntimePlatform>("RuntimePlatform");
    scope.Class<SystemInfo>("SystemInfo")
        .StaticProperty("platform", [] { return System().Platform(); })
        .StaticProperty("productName", [] { return System().ProductName(); })
        .StaticProperty("packageName", [] { return System().PackageName(); })
        .StaticProperty("appVersion", [] { return System().AppVersion(); })
        .StaticProperty("deviceName", [] { return System().DeviceName(); })
        .StaticProperty("deviceModel", [] { return System().DeviceModel(); })
        .StaticProperty("uniqueIdentifier", [] { return System().UniqueIdentifier(); })
        .StaticProperty("operatingSystem", [] { return System().OperatingSystem(); })
        .StaticProperty("language", [] { return System().Language(); })
        .StaticProperty("country", [] { return System().Country(); })
        .StaticProperty("processorCount", [] { return System().ProcessorCount(); })
        .StaticProperty("reachability", [] { return System().NetworkReachability(); })
        .Static("OpenUrl", [](const std::string& url) { System().OpenUrl(url); });
}

template <class Record>
lua::ClassExport<Record> AdRecord(std::string_view name) {
    return lua::Scope("Ads").Class<Record>(name).Operator("__tostring", [](Record& self) { return self.ToString(); });
}

}  // namespace

void ExportDevice() {
    ExportSystemInfo(lua::Scope("Engine"));

    AdRecord<AdInfo>("AdInfo")
        .ReadOnlyField<&AdInfo::adUnitId>("adUnitId")
        .ReadOnlyField<&AdInfo::format>("format")
        .ReadOnlyField<&AdInfo::network>("network")
        .ReadOnlyField<&AdInfo::creativeId>("creativeId")
        .ReadOnlyField<&AdInfo::revenue>("revenue");
    AdRecord<AdError>("AdError").ReadOnlyField<&AdError::code>("code").ReadOnlyField<&AdError::message>("message");
    AdRecord<AdReward>("AdReward").ReadOnlyField<&AdReward::label>("label").ReadOnlyField<&AdReward::amount>("amount");
}

}  // namespace adit::api
