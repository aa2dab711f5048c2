#pragma once

#include "base/settings.h"

namespace adit::device {

/// Throws, naming the key, for a malformed setting of the device or its SDKs.
void ValidateSettings(const base::Settings& settings);

/// From now on the scripts can hear answers that they did not ask for. Only the first call counts.
void OnScriptsRunning();

/// Whether the program was asked to start again once it has quit.
bool IsRestartRequested();

}  // namespace adit::device
