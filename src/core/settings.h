#pragma once

#include <string>
#include <string_view>

#include "base/settings.h"

namespace adit::core {

constexpr std::string_view kSelectServerEnding = "/gameArea?version=";

/// The running application's settings. docs/content.md lists them.
const base::Settings& Settings();

/// Nothing for the name of a setting that the host reads; for any other, the problem with the nearest such name.
std::string CheckSettingName(std::string_view key);

/// Throws, naming the file and the key, for a key that no setting has, a required setting that is missing and any
/// that is malformed.
void ValidateSettings(const base::Settings& settings);

}  // namespace adit::core
