#pragma once

#include <optional>
#include <string_view>

#include "base/settings.h"

namespace adit::device {

/// How a desktop SDK answers one kind of request. Each starts as a setting says, and tests may change it.
enum class Outcome { Succeed, Cancel, Fail };

/// The setting holds "succeed", "cancel" or "fail"; anything else is an error.
std::optional<Outcome> FindOutcome(const base::Settings& settings, std::string_view key);

/// From the running application's settings; success when they are silent.
Outcome OutcomeOf(std::string_view key);

}  // namespace adit::device
