#pragma once

#include <algorithm>

namespace adit::base {

template <class List, class Value>
bool Contains(const List& list, const Value& value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

/// A copy of the key's value; without one, an empty handle, a null pointer or zero.
template <class Map, class Key>
typename Map::mapped_type ValueOrEmpty(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace adit::base
