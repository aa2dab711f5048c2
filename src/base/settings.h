#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/text.h"

namespace adit::base {

/// A value that its setting refuses.
class SettingError : public Error {
public:
    SettingError(const std::string& message, bool overridden) : Error(message), m_Overridden(overridden) {}

    /// Whether the value came from an override of a source of its own, such as the command line, and not the file.
    bool Overridden() const { return m_Overridden; }

private:
    bool m_Overridden;
};

/// A flat set of named values: the package's settings.json with the command line's overrides. A value that is not of
/// the kind asked for is an error that names the file and the key.
class Settings {
public:
    static Settings Load(const std::filesystem::path& file);

    void Set(std::string key, std::string value);
    /// As Set, and an error in the value is then blamed on `source`, such as a command-line option.
    void Set(std::string key, std::string value, std::string source);
    bool Has(std::string_view key) const { return m_Values.contains(key); }
    /// In name order.
    std::vector<std::string> Keys() const;

    std::string Text(std::string_view key, std::string_view fallback = {}) const;
    bool Bool(std::string_view key, bool fallback = false) const;
    /// A whole number outside the range is refused, with the range.
    int32_t Int(std::string_view key, int32_t fallback = 0, int32_t least = INT32_MIN, int32_t most = INT32_MAX) const;
    double Number(std::string_view key, double fallback = 0) const;

    /// Throws a SettingError that names the key's source and the key, then the problem.
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
    /// As Fail, with a message that names the key itself.
    [[noreturn]] void Refuse(std::string_view key, std::string_view message) const;

private:
    std::string m_Source = "settings";
    TextMap<std::string> m_Values;
    TextMap<std::string> m_SourceOf;
};

}  // namespace adit::base
