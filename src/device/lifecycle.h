#pragma once

#include <string_view>
#include <vector>

#include "base/settings.h"

namespace adit::device {

/// The settings that the device and its SDKs read.
std::vector<std::string_view> SettingNames();

/// Throws, naming the key, for a malformed setting of the device or its SDKs.
void ValidateSettings(const base::Settings& settings);

/// From now on the scripts can hear answers that they did not ask for. Only the first call counts.
void OnScriptsRunning();

/// Whether the program was asked to start again once it has quit.
bool IsRestartRequested();

}  // namespace adit::device
