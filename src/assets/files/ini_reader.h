#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace adit::assets {

/// The sections and keys of an ini text, both without regard to case. Of a key given twice, the first value counts.
class IniReader {
public:
    using Section = std::map<std::string, std::string>;

    /// An empty text changes nothing.
    void Parse(std::string_view text);

    const std::map<std::string, Section>& Data() const { return m_dicIniData; }

    /// Empty when there is none.
    std::string GetValue(std::string_view section, std::string_view key) const;

    int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback) const;
    float GetFloat(std::string_view section, std::string_view key, float fallback) const;
    double GetDouble(std::string_view section, std::string_view key, double fallback) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;

private:
    std::map<std::string, Section> m_dicIniData;
};

}  // namespace adit::assets
