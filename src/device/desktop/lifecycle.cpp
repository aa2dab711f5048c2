#include "device/lifecycle.h"

#include "device/desktop/desktop_account_sdk.h"
#include "device/desktop/desktop_android.h"
#include "device/desktop/desktop_system_info.h"

namespace adit::device {

void ValidateSettings(const base::Settings& settings) {
    for (const char* key : {"accountInitOutcome", "accountLoginOutcome", "adLoadOutcome", "adShowOutcome",
                            "analyticsOutcome", "permissionOutcome", "purchaseOutcome", "pushOutcome",
                            "socialInitOutcome", "socialLoginOutcome", "storeInitOutcome"})
        FindOutcome(settings, key);
    for (const char* key : {"graphicsMemorySize", "pixelFillRate", "storePriceCents"}) settings.Int(key);
    FindReachability(settings);
}

void OnScriptsRunning() {
    DesktopAccountSdk::Instance().Announce();
}

bool IsRestartRequested() {
    return DesktopAndroid::Instance().restartRequested;
}

}  // namespace adit::device
