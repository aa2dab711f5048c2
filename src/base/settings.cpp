/*
 * Reads a flat JSON object into settings that are kept as text and converted only when asked for.
 * A wrong value is therefore reported by the getter that reads it, as a SettingError that names
 * where the value came from. That is the loaded file, unless m_SourceOf holds another source for
 * the key. A fallback serves only for an absent key, never for a bad value.
 */
#include "base/settings.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/file.h"
#include "base/json.h"

namespace adit::base {

Settings Settings::Load(const std::filesystem::path& file) {
    Settings settings;
    settings.m_Source = file.string();
    for (const auto& [key, value] : JsonValue::Parse(ReadFile(file), file.string()).Members()) {
        if (value.IsArray() || value.IsObject()) value.Fail("expected a text, a number, true or false");
        // A null is left out, so the getters answer their fallback for it. Numbers and booleans
        // are stored as their JSON text, such as "true".
        if (!value.IsNull()) settings.Set(key, value.IsText() ? value.Text() : value.Dump());
    }
    return settings;
}

void Settings::Set(std::string key, std::string value) {
    // A value set without a source belongs to m_Source again, so an earlier override must not be
    // named in its errors.
    if (const auto elsewhere = m_SourceOf.find(key); elsewhere != m_SourceOf.end()) m_SourceOf.erase(elsewhere);
    m_Values[std::move(key)] = std::move(value);
}

void Settings::Set(std::string key, std::string value, std::string source) {
    // This call forgets the key's source, so the new one is recorded after it.
    Set(key, std::move(value));
    m_SourceOf[std::move(key)] = std::move(source);
}

std::string Settings::Text(std::string_view key, std::string_view fallback) const {
    const auto found = m_Values.find(key);
    return found == m_Values.end() ? std::string(fallback) : found->second;
}

bool Settings::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const std::string text = Text(key);
    if (text != "true" && text != "false") Fail(key, "must be true or false");
    return text == "true";
}

int32_t Settings::Int(std::string_view key, int32_t fallback, int32_t least, int32_t most) const {
    if (!Has(key)) return fallback;
    const std::string text = Text(key);
    std::string_view digits = Trim(text);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        Fail(key, "must be a whole number");

    // Digits beyond what any type holds are still a number, only one that is too large or too small.
    const auto number = ParseNumber<int64_t>(text);
    const std::string range = fmt::format("it must lie between {} and {}", least, most);
    // When the number fits no int64_t, its sign tells which side it missed. One of these two
    // checks then throws, so after them the number is there and within the range.
    if (number ? *number < least : negative) Fail(key, "is too small: " + range);
    if (number ? *number > most : !negative) Fail(key, "is too large: " + range);
    return static_cast<int32_t>(*number);
}

double Settings::Number(std::string_view key, double fallback) const {
    if (!Has(key)) return fallback;
    const auto number = ParseNumber<double>(Text(key));
    // Infinities and NaN are refused even when they parse.
    if (!number || !std::isfinite(*number)) Fail(key, "must be a number");
    return *number;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_Values) keys.push_back(key);
    std::ranges::sort(keys);
    return keys;
}

void Settings::Fail(std::string_view key, std::string_view problem) const {
    Refuse(key, fmt::format("\"{}\" {}", key, problem));
}

// Always throws, so the getters go on after a check only with a good value.
void Settings::Refuse(std::string_view key, std::string_view message) const {
    const auto elsewhere = m_SourceOf.find(key);
    const bool overridden = elsewhere != m_SourceOf.end();
    throw SettingError(fmt::format("{}: {}", overridden ? elsewhere->second : m_Source, message), overridden);
}

}  // namespace adit::base
