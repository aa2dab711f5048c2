#pragma once

#include <set>

#include "base/text.h"
#include "device/android.h"
#include "device/desktop/device_files.h"

namespace adit::device {

/// The Android classes that the host calls, as a desktop provides them. Each is made when it is first asked for.
class DesktopAndroid {
public:
    static DesktopAndroid& Instance();

    AndroidObject Class(std::string_view name);

    /// Set by starting the application's own activity.
    bool restartRequested = false;

private:
    AndroidObject MakeClass(std::string_view name);
    AndroidObject MakeActivity();
    AndroidObject MakePreferencesEditor();
    AndroidObject MakeAndroidUtil(AndroidObject util);
    void RequestPermission(const std::string& permission);

    base::TextMap<AndroidObject> m_Classes;
    std::set<std::string> m_Permissions;
    DeviceRecords m_SharedPreferences{"shared-preferences.json"};
    DeviceRecords m_Kept{"android-util.json"};
};

}  // namespace adit::device
