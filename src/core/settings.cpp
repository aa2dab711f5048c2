#include "core/settings.h"

#include <fmt/core.h>

#include "base/encrypt_tool.h"
#include "device/lifecycle.h"
#include "engine/application.h"

namespace adit::core {
namespace {

// The optional settings that are not texts. They are read when they are needed, but checked at the start.
constexpr std::string_view kIntegers[] = {
    "enCrype", "safeAreaBottom", "safeAreaLeft", "safeAreaRight", "safeAreaTop", "screenHeight", "screenWidth",
};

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

void ValidateSettings(const base::Settings& settings) {
    RequireAddress(settings, "selectServerUrl", kSelectServerEnding);
    RequireAddress(settings, "updateUrl", "/");
    RequireLength(settings, "scriptKey", base::EncryptTool::kKeySize);
    RequireLength(settings, "bundleSalt", 6);
    for (const std::string_view key : kIntegers) settings.Int(key);
    device::ValidateSettings(settings);
}

}  // namespace adit::core
