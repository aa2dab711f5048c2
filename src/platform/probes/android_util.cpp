/*
 * Holds the Android calls that need more than one forwarded line. The first two turn a failure
 * into nothing, while the activity calls let it through.
 */
#include "platform/probes/android_util.h"

namespace adit::platform {

using device::AndroidObject;

AndroidUtil::Text AndroidUtil::GetSimISOCountry() {
    Text country = CallAndroidUtilStatic<Text>("GetSimISOCountryCode");
    // Shifts ASCII letters alone, whatever the locale: "cn" becomes "CN". A failed call has no
    // text and is returned as it is.
    if (country)
        for (char& letter : *country)
            if (letter >= 'a' && letter <= 'z') letter += 'A' - 'a';
    return country;
}

std::optional<std::vector<std::string>> AndroidUtil::ListPackageFiles(const std::string& path) {
    return OrDefault([&] {
        const auto assets = AndroidObject::Class(kClassName).Get<AndroidObject>("assetManager");
        // Wrapped in an optional so that a failure gives nullopt, which differs from an empty
        // list.
        return std::optional(assets.Call<std::vector<std::string>>("list", path));
    });
}

std::string AndroidUtil::GetPackageName() {
    return AndroidObject::CurrentActivity().Call<std::string>("getPackageName");
}

void AndroidUtil::SetSharedPreference(const std::string& key, const std::string& value) {
    constexpr int32_t kPrivateMode = 0;
    const auto preferences = AndroidObject::CurrentActivity().Call<AndroidObject>("getPreferences", kPrivateMode);
    const auto editor = preferences.Call<AndroidObject>("edit");
    editor.Call("putString", key, value);
    editor.Call("commit");
}

}  // namespace adit::platform
