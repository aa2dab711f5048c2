/*
 * Gathers the setting keys that the desktop device and its SDKs read, checks their values ahead of
 * use, and passes two life-cycle matters on to the desktop singletons. The keys are grouped by how
 * they are checked: outcomes and integers each have a loop in ValidateSettings, while the last
 * group is only listed there by name. SettingNames joins all three groups.
 */
#include "device/lifecycle.h"

#include <span>

#include "device/desktop/desktop_account_sdk.h"
#include "device/desktop/desktop_android.h"
#include "device/desktop/desktop_system_info.h"

namespace adit::device {
namespace {

// A key added here is both listed by SettingNames and checked by ValidateSettings.
constexpr std::string_view kOutcomes[] = {"accountInitOutcome", "accountLoginOutcome", "adLoadOutcome",
                                          "adShowOutcome",      "analyticsOutcome",    "permissionOutcome",
                                          "purchaseOutcome",    "pushOutcome",         "socialInitOutcome",
                                          "socialLoginOutcome", "storeInitOutcome"};
constexpr std::string_view kIntegers[] = {"graphicsMemorySize", "pixelFillRate", "storePriceCents"};
constexpr std::string_view kOthers[] = {"appVersion",  "deviceSeed",  "graphicsDeviceName", "networkReachability",
                                        "packageName", "productName", "storeCurrency",      "systemLocale"};

}  // namespace

using Names = std::span<const std::string_view>;

std::vector<std::string_view> SettingNames() {
    std::vector<std::string_view> names;
    for (const Names group : {Names(kOutcomes), Names(kIntegers), Names(kOthers)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

void ValidateSettings(const base::Settings& settings) {
    // The parsed values are dropped: the call is made for the error that a malformed one raises.
    // An absent key passes.
    for (const std::string_view key : kOutcomes) FindOutcome(settings, key);
    for (const std::string_view key : kIntegers) settings.Int(key);
    FindReachability(settings);
}

void OnScriptsRunning() {
    DesktopAccountSdk::Instance().Announce();
}

bool IsRestartRequested() {
    return DesktopAndroid::Instance().restartRequested;
}

}  // namespace adit::device
