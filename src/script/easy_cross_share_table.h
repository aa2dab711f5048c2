#pragma once

#include "base/text.h"

namespace adit::script {

/// A table of texts that the host and the scripts both read and write. A key has a value that is not blank, or none.
class EasyCrossShareTable {
public:
    /// Empty when the key is absent.
    std::string Get(std::string_view key) const {
        const auto found = m_Table.find(key);
        return found == m_Table.end() ? "" : found->second;
    }

    /// No value, or a blank one, removes the key.
    void Set(const std::string& key, std::optional<std::string_view> value) {
        if (value && !base::IsBlank(*value))
            m_Table[key] = *value;
        else
            m_Table.erase(key);
    }

    void Clear() { m_Table.clear(); }

private:
    base::TextMap<std::string> m_Table;
};

}  // namespace adit::script
