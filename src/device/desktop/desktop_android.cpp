#include "device/desktop/desktop_android.h"

#include <cmath>

#include <unistd.h>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "device/desktop/desktop_account_sdk.h"
#include "device/desktop/desktop_analytics_plugin.h"
#include "device/desktop/desktop_system_info.h"
#include "engine/application.h"
#include "engine/screen.h"

namespace adit::device {
namespace {

namespace fs = std::filesystem;
using Text = const std::string&;

constexpr int32_t kAndroidApiLevel = 33;

engine::Application& App() {
    return engine::Application::Instance();
}

fs::path PackagedPath(Text path) {
    if (!path.empty() && !base::StaysInside(path)) throw base::Error("{} is outside the package", path);
    return App().StreamingAssetsPath() / path;
}

std::vector<std::string> ListPackaged(Text path) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(PackagedPath(path)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// The values of a field of /proc/cpuinfo, in the order of the processors that give it.
std::vector<std::string> ProcessorField(std::string_view field) {
    std::vector<std::string> values;
    std::ifstream file("/proc/cpuinfo");
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(field)) values.emplace_back(base::Trim(line.substr(line.find(':') + 1)));
    return values;
}

std::string ProcessorName() {
    const std::vector<std::string> names = ProcessorField("model name");
    return names.empty() ? "" : names.front();
}

/// In kHz, as the Android class answers. Where the kernel keeps no frequency files, as in many virtual machines, the
/// speeds in /proc/cpuinfo stand in: the highest for the maximum, the first for the current one.
std::string ProcessorKilohertz(const char* path, bool highest) {
    if (std::string kilohertz = ReadSystemLine(path); !kilohertz.empty()) return kilohertz;
    double megahertz = 0;
    for (const std::string& text : ProcessorField("cpu MHz")) {
        const auto speed = base::ParseNumber<double>(text);
        if (!speed) continue;
        megahertz = std::max(megahertz, *speed);
        if (!highest) break;
    }
    return megahertz > 0 ? std::to_string(std::llround(megahertz * 1000)) : "";
}

AndroidObject MakeCpuInfo(std::string_view className) {
    const auto kilohertz = [](const char* path, bool highest) {
        return [path, highest] { return AndroidString(ProcessorKilohertz(path, highest)); };
    };
    return AndroidObject(className)
        .Define("getCpuName", [] { return AndroidString(ProcessorName()); })
        .Define("getNumCores", [] { return SystemInfo::Instance().ProcessorCount(); })
        .Define("getMaxCpuFreq", kilohertz("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", true))
        .Define("getCurCpuFreq", kilohertz("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", false));
}

AndroidObject MakeMemoryInfo(std::string_view className) {
    const auto bytes = [](const fs::path& folder, uintmax_t fs::space_info::*figure) {
        return [folder, figure] { return static_cast<int64_t>(fs::space(folder).*figure); };
    };
    return AndroidObject(className)
        .Define("getSDKVersion", [] { return kAndroidApiLevel; })
        .Define("getRomTotleMemSize", bytes(App().DataPath(), &fs::space_info::capacity))
        .Define("getRomAvailableMemSize", bytes(App().DataPath(), &fs::space_info::available))
        .Define("getSDTotleMemSize", bytes(App().PersistentDataPath(), &fs::space_info::capacity))
        .Define("getSDAvailableMemSize", bytes(App().PersistentDataPath(), &fs::space_info::available));
}

AndroidObject MakeJsonObject(Text text) {
    const base::JsonValue json = base::JsonValue::Parse(text, "JSONObject");
    if (!json.IsObject()) json.Fail("expected an object");
    return AndroidObject("org.json.JSONObject").Define("toString", [json] { return json.Dump(); });
}

/// Null for any other package, since no other is installed.
AndroidObject MakeLaunchIntent(Text package) {
    if (package != SystemInfo::Instance().PackageName()) return {};
    const auto flags = std::make_shared<int32_t>(0);
    return AndroidObject("android.content.Intent")
        .Define("setFlags", [flags](int32_t value) { *flags = value; })
        .Define("getFlags", [flags] { return *flags; });
}

/// Only an activity that starts in a new task, in place of the old one, starts the application afresh; otherwise the
/// running one just comes to the front.
bool StartsAfresh(const AndroidObject& intent) {
    constexpr int32_t kNewTask = 0x1000'0000;
    constexpr int32_t kClearTask = 0x8000;
    if (!intent) throw base::Error("startActivity was given no intent");
    return (intent.Call<int32_t>("getFlags") & (kNewTask | kClearTask)) == (kNewTask | kClearTask);
}

void KillProcess(int32_t id) {
    if (id != getpid()) throw base::Error("the process {} is not this application's", id);
    App().Quit();
}

}  // namespace

AndroidObject AndroidObject::Class(std::string_view name) {
    return DesktopAndroid::Instance().Class(name);
}

DesktopAndroid& DesktopAndroid::Instance() {
    return base::Static<DesktopAndroid>();
}

AndroidObject DesktopAndroid::Class(std::string_view name) {
    const auto found = m_Classes.find(name);
    return found != m_Classes.end() ? found->second : m_Classes.emplace(name, MakeClass(name)).first->second;
}

AndroidObject DesktopAndroid::MakeClass(std::string_view name) {
    AndroidObject type(name);
    if (name == kPlayerClass) return type.DefineField("currentActivity", MakeActivity());
    if (name == kAccountSdkClass) return DesktopAccountSdk::Instance().MakeClass();
    if (name == DesktopAnalyticsPlugin::kClassName) return DesktopAnalyticsPlugin::Instance().MakeClass();
    if (name == "com.tarnwick.android.AndroidUtil") return MakeAndroidUtil(type);
    if (name == "org.json.JSONObject") return type.Define(AndroidObject::kConstructor, &MakeJsonObject);
    if (name == "com.DefaultCompany.HWInfo.CPUInfo")
        return type.Define(AndroidObject::kConstructor, [info = MakeCpuInfo(name)] { return info; });
    if (name == "com.DefaultCompany.HWInfo.MemoryInfo")
        return type.Define(AndroidObject::kConstructor, [info = MakeMemoryInfo(name)] { return info; });
    if (name == "android.os.Process")
        return type.Define("myPid", []() -> int32_t { return getpid(); }).Define("killProcess", &KillProcess);
    if (name == kGameUtilClass) {
        return type.Define("GetAppsFlyerUID", [] { return MachineId("attribution"); })
            .Define("GetAndroidID", &AndroidId)
            .Define("GetDeviceID", [] { return SystemInfo::Instance().UniqueIdentifier(); });
    }
    if (name == "com.veyrun.agent.android.MainActivity") {
        return type.Define("FoceUpdateApk", [](Text url) { SystemInfo::Instance().OpenUrl(url); })
            .Define("GetVersionName", [] { return SystemInfo::Instance().AppVersion(); });
    }
    if (name == "AdvertisingIdClient") {
        return type.Define("getAdvertisingIdInfo", [](const AndroidObject&) {
            return AndroidObject("AdvertisingIdClient.Info").Define("getId", &AdvertisingId);
        });
    }
    throw base::Error("there is no Android class {}", name);
}

AndroidObject DesktopAndroid::MakeActivity() {
    const AndroidObject packages =
        AndroidObject("android.content.pm.PackageManager").Define("getLaunchIntentForPackage", &MakeLaunchIntent);
    const AndroidObject preferences =
        AndroidObject("android.content.SharedPreferences").Define("edit", [this] { return MakePreferencesEditor(); });
    return AndroidObject("android.app.Activity")
        .Define("getPackageName", [] { return SystemInfo::Instance().PackageName(); })
        .Define("getPackageManager", [packages] { return packages; })
        .Define("getPreferences", [preferences](int32_t) { return preferences; })
        .Define("startActivity",
                [this](const AndroidObject& intent) { restartRequested = restartRequested || StartsAfresh(intent); })
        .Define("finish", [] { App().Quit(); });
}

AndroidObject DesktopAndroid::MakePreferencesEditor() {
    const auto edits = std::make_shared<std::map<std::string, std::string>>();
    return AndroidObject("android.content.SharedPreferences.Editor")
        .Define("putString", [edits](Text key, Text value) { (*edits)[key] = value; })
        .Define("commit", [this, edits] {
            for (const auto& [key, value] : std::exchange(*edits, {})) m_SharedPreferences.Set(key, value);
            return true;
        });
}

AndroidObject DesktopAndroid::MakeAndroidUtil(AndroidObject util) {
    return util
        .DefineField("assetManager", AndroidObject("android.content.res.AssetManager").Define("list", &ListPackaged))
        .Define("GetPersistentDataPath", [] { return App().PersistentDataPath().string(); })
        .Define("GetLastSessionId",
                [this](bool reset) {
                    const std::optional<std::string> id = m_Kept.Find("sessionId");
                    if (reset) m_Kept.Erase("sessionId");
                    return id;
                })
        .Define("RestartApp",
                [this](Text sessionId) {
                    m_Kept.Set("sessionId", sessionId);
                    restartRequested = true;
                    App().Quit();
                })
        .Define("ForceQuitApp", [] { App().Quit(); })
        .Define("RegisterPushNotify", [this](Text account) { m_Kept.Set("pushAccount", account); })
        .Define("GetAppVersion", [] { return SystemInfo::Instance().AppVersion(); })
        .Define("GetAndroidSDKVersion", [] { return kAndroidApiLevel; })
        .Define("GetAndroidId", &AndroidId)
        .Define("GetScreenWidth", [] { return engine::Screen::Instance().Width(); })
        .Define("GetScreenHeight", [] { return engine::Screen::Instance().Height(); })
        .Define(
            "ReadStreamingAsset",
            [](Text path, bool isPackaged) { return base::ReadFile(isPackaged ? PackagedPath(path) : fs::path(path)); })
        .Define("GetSimISOCountryCode", [] { return base::ToLower(SystemInfo::Instance().Country()); })
        .Define("hasPermission", [this](Text permission) { return m_Permissions.contains(permission); })
        .Define("tryRequestPermission", [this](Text permission, int32_t) { RequestPermission(permission); })
        .Define("tryRequestPermission",
                [this](Text permission, int32_t, Text, Text, Text) { RequestPermission(permission); });
}

void DesktopAndroid::RequestPermission(const std::string& permission) {
    if (OutcomeOf("permissionOutcome") == Outcome::Succeed)
        App().Post([this, permission] { m_Permissions.insert(permission); });
}

}  // namespace adit::device
