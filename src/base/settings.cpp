#include "base/settings.h"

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
        if (!value.IsNull()) settings.Set(key, value.IsText() ? value.Text() : value.Dump());
    }
    return settings;
}

void Settings::Set(std::string key, std::string value) {
    if (const auto elsewhere = m_SourceOf.find(key); elsewhere != m_SourceOf.end()) m_SourceOf.erase(elsewhere);
    m_Values[std::move(key)] = std::move(value);
}

void Settings::Set(std::string key, std::string value, std::string source) {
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

int32_t Settings::Int(std::string_view key, int32_t fallback) const {
    if (!Has(key)) return fallback;
    const auto number = ParseNumber<int32_t>(Text(key));
    if (!number) Fail(key, "must be a whole number");
    return *number;
}

double Settings::Number(std::string_view key, double fallback) const {
    if (!Has(key)) return fallback;
    const auto number = ParseNumber<double>(Text(key));
    if (!number || !std::isfinite(*number)) Fail(key, "must be a number");
    return *number;
}

void Settings::Fail(std::string_view key, std::string_view problem) const {
    const auto elsewhere = m_SourceOf.find(key);
    throw Error("{}: \"{}\" {}", elsewhere == m_SourceOf.end() ? m_Source : elsewhere->second, key, problem);
}

}  // namespace adit::base
