/*
 * Turns a setting's text into an Outcome, and keeps an absent key apart from a malformed one.
 */
#include "device/desktop/outcome.h"

#include "engine/application.h"

namespace adit::device {

std::optional<Outcome> FindOutcome(const base::Settings& settings, std::string_view key) {
    if (!settings.Has(key)) return std::nullopt;
    const std::string text = settings.Text(key);
    if (text == "succeed") return Outcome::Succeed;
    if (text == "cancel") return Outcome::Cancel;
    if (text == "fail") return Outcome::Fail;
    settings.Fail(key, "must be succeed, cancel or fail");
}

Outcome OutcomeOf(std::string_view key) {
    // Only an absent key becomes Succeed; a malformed text still ends in FindOutcome's error.
    return FindOutcome(engine::Application::Instance().Settings(), key).value_or(Outcome::Succeed);
}

}  // namespace adit::device
