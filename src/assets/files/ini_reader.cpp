/*
 * Reads ini text into a map of sections and answers typed queries from it. Section and key names
 * are lowered both when stored and when looked up, which is what makes case irrelevant. The typed
 * getters all go through GetValue and use the fallback when its text does not serve.
 */
#include "assets/files/ini_reader.h"

#include "base/text.h"

namespace adit::assets {

void IniReader::Parse(std::string_view text) {
    if (text.empty()) return;
    // A text that is not empty replaces the earlier data; nothing is merged.
    m_dicIniData.clear();

    // Points into a std::map, whose elements stay in place when sections are added. Pairs before
    // the first header have no section and are skipped.
    Section* section = nullptr;
    for (const std::string& untrimmed : base::Split(text, '\n')) {
        const std::string_view line = base::Trim(untrimmed);
        if (line.starts_with(';')) continue;

        const size_t equals = line.find('=');
        if (line.starts_with('[') && line.ends_with(']')) {
            // A header seen again continues its section.
            if (line.size() > 2) section = &m_dicIniData[base::ToLower(line.substr(1, line.size() - 2))];
        } else if (section && equals != std::string_view::npos && equals > 0) {
            // The first '=' splits, so "url=a=b" gives "url" and "a=b". emplace leaves an existing
            // key alone, so the first value stays.
            section->emplace(base::ToLower(line.substr(0, equals)), line.substr(equals + 1));
        }
    }
}

std::string IniReader::GetValue(std::string_view section, std::string_view key) const {
    const auto pairs = m_dicIniData.find(base::ToLower(section));
    if (pairs == m_dicIniData.end()) return "";
    const auto pair = pairs->second.find(base::ToLower(key));
    return pair == pairs->second.end() ? "" : pair->second;
}

int32_t IniReader::GetInt(std::string_view section, std::string_view key, int32_t fallback) const {
    // A missing key, an empty value and a text that is no number all give the fallback.
    return base::ParseNumber<int32_t>(GetValue(section, key)).value_or(fallback);
}

float IniReader::GetFloat(std::string_view section, std::string_view key, float fallback) const {
    return base::ParseNumber<float>(GetValue(section, key)).value_or(fallback);
}

double IniReader::GetDouble(std::string_view section, std::string_view key, double fallback) const {
    return base::ParseNumber<double>(GetValue(section, key)).value_or(fallback);
}

std::string IniReader::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
    const std::string value = GetValue(section, key);
    // An empty value, as in "name=", counts as missing here.
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace adit::assets
