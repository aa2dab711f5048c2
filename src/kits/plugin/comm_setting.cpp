/*
 * Looks up and updates the per-platform rows of the shared settings, and works out which platform
 * the program counts as. One table translates between the kit's platforms and the device's, and is
 * read in both directions. Getters go through Find, which matches the kit's platform, while
 * SetUpdateTime matches the device's.
 */
#include "kits/plugin/comm_setting.h"

#include "base/date_format.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "kits/plugin/plugin_runtime_ext.h"

namespace adit::kits {
namespace {

// Each platform may appear once on either side, since both searches stop at the first match. A new
// AppPlatform needs a row here, or it maps to Other.
constexpr std::pair<AppPlatform, device::RuntimePlatform> kPlayers[] = {
    {AppPlatform::Android, device::RuntimePlatform::Android},
    {AppPlatform::iOS, device::RuntimePlatform::IPhone},
    {AppPlatform::WebGL, device::RuntimePlatform::WebGL},
    {AppPlatform::MacOSX, device::RuntimePlatform::MacOS},
};

}  // namespace

device::RuntimePlatform AppPlatformData::RuntimePlatform() const {
    for (const auto& [platform, player] : kPlayers)
        if (platform == Platform) return player;
    return device::RuntimePlatform::Other;
}

void AppPlatformData::Describe(engine::Fields& fields) {
    fields("Platform", Platform)("AppID", AppID)("UpdateTime", UpdateTime);
}

// The member pointer picks the column to return. With the rows iOS "1", Android "2" and Android
// "3", asking for Android's AppID gives "2". A row with an empty text gives that empty text, and
// nullopt means that no row matched.
std::optional<std::string> CommSetting::Find(AppPlatform platform, std::string AppPlatformData::*column) const {
    for (const AppPlatformData& row : PlatformData)
        if (row.Platform == platform) return row.*column;
    return std::nullopt;
}

std::optional<std::string> CommSetting::GetAppID(AppPlatform platform) const {
    return Find(platform, &AppPlatformData::AppID);
}

std::optional<std::string> CommSetting::GetUpdateTime(AppPlatform platform) const {
    return Find(platform, &AppPlatformData::UpdateTime);
}

// Stamps the first matching row with the local time and stops, so later duplicates keep their old
// text. Without a match nothing changes, and no row is added.
void CommSetting::SetUpdateTime(device::RuntimePlatform platform) {
    for (AppPlatformData& row : PlatformData) {
        if (row.RuntimePlatform() != platform) continue;
        row.UpdateTime = base::FormatDateTime(engine::Time::GetClock().LocalNow(), "s");
        return;
    }
}

AppPlatform CommSetting::CurAppPlatform() {
    const device::RuntimePlatform running = device::SystemInfo::Instance().Platform();
    // This has to come before the search: Editor has no row in the table and would end as
    // unknownPlatform.
    if (running == device::RuntimePlatform::Editor) return PluginRuntimeExtMgr::RuntimeExt()->GetCurPlatform();
    for (const auto& [platform, player] : kPlayers)
        if (player == running) return platform;
    return AppPlatform::unknownPlatform;
}

void CommSetting::Describe(engine::Fields& fields) {
    fields("AppID_iOS", AppID_iOS)("AppID_android", AppID_android)("PlatformData", PlatformData);
    fields("UniSdkToken", UniSdkToken)("GameID", GameID);
    fields("HttpPrivateKey", HttpPrivateKey)("HttpPublicKey", HttpPublicKey);
    fields("SensorsUrl", SensorsUrl)("SensorsUrlTest", SensorsUrlTest);
    fields("UpdateTime_Android", UpdateTime_Android)("UpdateTime_iOS", UpdateTime_iOS);
}

}  // namespace adit::kits
