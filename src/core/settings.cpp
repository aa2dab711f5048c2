#include "core/settings.h"

#include <algorithm>
#include <span>
#include <vector>

#include <fmt/core.h>

#include "base/encrypt_tool.h"
#include "base/text.h"
#include "device/lifecycle.h"
#include "engine/application.h"
#include "engine/render/bitmap.h"

namespace adit::core {
namespace {

constexpr std::string_view kRequired[] = {"selectServerUrl", "updateUrl", "scriptKey", "bundleSalt"};

// The optional settings that are not texts. They are read when they are needed, but checked at the start.
constexpr std::string_view kIntegers[] = {"enCrype", "safeAreaBottom", "safeAreaLeft", "safeAreaRight", "safeAreaTop"};
constexpr std::string_view kScreenSides[] = {"screenHeight", "screenWidth"};
constexpr std::string_view kScriptTimeLimit = "scriptTimeLimit";

// The optional texts, but for those of the device: the SDKs' keys and ids, then addresses, paths and names.
constexpr std::string_view kSdkTexts[] = {
    "accountAppId",       "accountAppKey",     "adMediationKey",        "adNetworkAppId",         "adNetworkUnitId1",
    "adNetworkUnitId2",   "adSourceAppKey",    "analyticsAndroidAppId", "analyticsAndroidAppKey", "analyticsIosAppId",
    "analyticsIosAppKey", "attributionDevKey", "gameAnalyticsGameKey",  "gameAnalyticsSecretKey", "gamePlusAppId"};
constexpr std::string_view kTexts[] = {
    "developmentWebUrl",  "editorUpdateUrl", "fileServerAddress", "firstScene",          "fontFile",     "layers",
    "resourceRepository", "sortingLayers",   "storePageUrl",      "testSelectServerUrl", "testUpdateUrl"};

using Names = std::span<const std::string_view>;

std::vector<std::string_view> SettingNames() {
    std::vector<std::string_view> names = device::SettingNames();
    for (const Names group : {Names(kRequired), Names(kIntegers), Names(kScreenSides), Names(kSdkTexts), Names(kTexts)})
        names.insert(names.end(), group.begin(), group.end());
    names.push_back(kScriptTimeLimit);
    return names;
}

std::string Required(const base::Settings& settings, std::string_view key) {
    if (!settings.Has(key)) settings.Fail(key, "is missing");
    return settings.Text(key);
}

void RequireAddress(const base::Settings& settings, std::string_view key, std::string_view ending) {
    const std::string url = Required(settings, key);
    if (!(url.starts_with("http://") || url.starts_with("https://")) || !url.ends_with(ending))
        settings.Fail(key, fmt::format("must be an HTTP or HTTPS address that ends in \"{}\"", ending));
}

void RequireLength(const base::Settings& settings, std::string_view key, size_t length) {
    if (Required(settings, key).size() != length) settings.Fail(key, fmt::format("must have {} characters", length));
}

}  // namespace

const base::Settings& Settings() {
    return engine::Application::Instance().Settings();
}

std::string CheckSettingName(std::string_view key) {
    const std::vector<std::string_view> names = SettingNames();
    if (std::ranges::find(names, key) != names.end()) return "";
    return fmt::format("no setting is called \"{}\"{}", key, base::NearestNameNote(key, names));
}

void ValidateSettings(const base::Settings& settings) {
    // A misspelt name would leave its setting at the default without a word.
    for (const std::string& key : settings.Keys())
        if (const std::string problem = CheckSettingName(key); !problem.empty()) settings.Refuse(key, problem);
    RequireAddress(settings, "selectServerUrl", kSelectServerEnding);
    RequireAddress(settings, "updateUrl", "/");
    RequireLength(settings, "scriptKey", base::EncryptTool::kKeySize);
    RequireLength(settings, "bundleSalt", 6);
    for (const std::string_view key : kIntegers) settings.Int(key);
    for (const std::string_view key : kScreenSides) settings.Int(key, 1, 1, engine::Bitmap::kLargestSide);
    if (!(settings.Number(kScriptTimeLimit, 1) > 0))
        settings.Fail(kScriptTimeLimit, "must be a number of seconds above 0");
    device::ValidateSettings(settings);
}

}  // namespace adit::core
