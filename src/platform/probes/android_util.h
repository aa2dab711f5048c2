/*
 * Forwards calls to static methods and fields of Java classes and turns C++ exceptions into
 * default results. The named wrappers go through CallAndroidUtilStatic, which fills in the class
 * name, then CallStatic, and end in OrDefault, where the error is logged. No state is held on this
 * side.
 */
#pragma once

#include "base/log.h"
#include "device/android.h"

namespace adit::platform {

/// The bridge to the game's own Android utility class. A failure is logged, and gives nothing, 0 or false.
class AndroidUtil {
public:
    using Text = std::optional<std::string>;

    // Method names are passed on as text and Java tells case apart, so each literal must match the
    // Java spelling, whether it starts with a capital or not.
    static Text GetPersistentDataPath() { return CallAndroidUtilStatic<Text>("GetPersistentDataPath"); }
    static Text GetLastSessionId(bool reset) { return CallAndroidUtilStatic<Text>("GetLastSessionId", reset); }
    static void RestartApp(const std::string& sessionId) { CallAndroidUtilStatic("RestartApp", sessionId); }
    static void ForceQuitApp() { CallAndroidUtilStatic("ForceQuitApp"); }
    static void RegisterPushNotify(const std::string& account) { CallAndroidUtilStatic("RegisterPushNotify", account); }
    static Text GetAppVersion() { return CallAndroidUtilStatic<Text>("GetAppVersion"); }
    // A 0 may stand for a failed call, here and in the screen sizes, so check it before dividing
    // or comparing.
    static int32_t GetAndroidSDKVersion() { return CallAndroidUtilStatic<int32_t>("GetAndroidSDKVersion"); }
    static Text GetAndroidId() { return CallAndroidUtilStatic<Text>("GetAndroidId"); }
    static int32_t GetScreenWidth() { return CallAndroidUtilStatic<int32_t>("GetScreenWidth"); }
    static int32_t GetScreenHeight() { return CallAndroidUtilStatic<int32_t>("GetScreenHeight"); }
    static Text GetSimISOCountry();

    static Text ReadStreamingAsset(const std::string& path, bool isStreamingAsset) {
        return CallAndroidUtilStatic<Text>("ReadStreamingAsset", path, isStreamingAsset);
    }
    static std::optional<std::vector<std::string>> ListPackageFiles(const std::string& path);

    // A failed call also answers false, so false does not prove that the permission was refused.
    static bool HasPermission(const std::string& permission) {
        return CallAndroidUtilStatic<bool>("hasPermission", permission);
    }
    // Returns no outcome; HasPermission tells whether the permission is held.
    static void TryRequestPermission(const std::string& permission, int32_t requestCode) {
        CallAndroidUtilStatic("tryRequestPermission", permission, requestCode);
    }
    static void TryRequestPermission(const std::string& permission, int32_t requestCode, const std::string& title,
                                     const std::string& content, const std::string& positiveButton) {
        CallAndroidUtilStatic("tryRequestPermission", permission, requestCode, title, content, positiveButton);
    }

    // The failures of these two go to the caller.
    static std::string GetPackageName();
    static void SetSharedPreference(const std::string& key, const std::string& value);

    // Result stands first because it cannot be deduced: callers name it, or leave it out for a
    // method whose answer they do not need. The arguments are captured by reference, which works
    // because the lambda runs before this returns.
    template <class Result = void, class... Args>
    static Result CallStatic(std::string_view className, std::string_view method, const Args&... args) {
        return OrDefault([&] { return device::AndroidObject::Class(className).Call<Result>(method, args...); });
    }

    template <class Result = void, class... Args>
    static Result CallAndroidUtilStatic(std::string_view method, const Args&... args) {
        return CallStatic<Result>(kClassName, method, args...);
    }

    // The class was looked up by the caller, so a failure of that lookup is not caught here. The
    // overload that takes a name does the lookup inside the guard.
    template <class Result>
    static Result GetStatic(const device::AndroidObject& type, std::string_view field) {
        return OrDefault([&] { return type.Get<Result>(field); });
    }

    template <class Result>
    static Result GetStatic(std::string_view className, std::string_view field) {
        return OrDefault([&] { return device::AndroidObject::Class(className).Get<Result>(field); });
    }

private:
    static constexpr std::string_view kClassName = "com.tarnwick.android.AndroidUtil";

    // Result types must be void or have a default value, since that is what a failure returns. For
    // void both return statements are still valid. Exceptions not derived from std::exception pass
    // through.
    template <class Call>
    static std::invoke_result_t<Call> OrDefault(Call call) {
        try {
            return call();
        } catch (const std::exception& failure) {
            base::Log::Exception(failure);
            return std::invoke_result_t<Call>();
        }
    }
};

}  // namespace adit::platform
