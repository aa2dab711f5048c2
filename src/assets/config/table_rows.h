#pragma once

#include <map>

namespace adit::assets {

/// The rows of a config table. The generated reader fills `rows[key]`; with a plain map, a key that comes twice would
/// give a mix of both rows, and not the last one.
template <class Key, class Row>
class TableRows : public std::map<Key, Row, std::less<>> {
public:
    /// Starts the row afresh.
    Row& operator[](const Key& key) { return this->insert_or_assign(key, Row()).first->second; }
};

}  // namespace adit::assets
