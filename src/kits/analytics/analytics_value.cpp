/*
 * Holds the values meant for the analytics plugin and writes them as JSON. ToJson starts a Writer,
 * which visits the value and calls itself for nested lists and maps, appending everything to one
 * string. A ValueMap keeps its entries in a vector for the order and their positions in an index
 * for the lookup, and Set is where both change together.
 */
#include "kits/analytics/analytics_value.h"

#include <cmath>

#include <fmt/core.h>

#include "base/date_format.h"
#include "base/json.h"

namespace adit::kits {
namespace {

struct Writer {
    std::string json;

    void operator()(std::monostate) { json += "null"; }
    // Takes bool as well, which fmt writes as true or false.
    void operator()(std::integral auto value) { json += fmt::format("{}", value); }
    void operator()(std::floating_point auto number) {
        // A float is formatted as a float, not widened: 0.1f gives 0.1, where the same value as a
        // double would show many more digits.
        json += std::isfinite(number) ? fmt::format("{}", number) : "null";
    }
    void operator()(base::DateTime time) { (*this)(base::FormatDateTime(time, "yyyy-MM-dd HH:mm:ss.fff")); }

    void operator()(const std::string& text) { json += base::JsonQuoteAscii(text); }

    void operator()(const ValueList& list) {
        json += '[';
        for (const Value& item : list) {
            // The first item is recognised by its address, and every later one gets a comma before
            // it.
            if (&item != list.data()) json += ',';
            std::visit(*this, item.content);
        }
        json += ']';
    }

    void operator()(const ValueMap& map) {
        json += '{';
        for (const ValueMap::Entry& entry : map.Entries()) {
            if (&entry != map.Entries().data()) json += ',';
            (*this)(entry.key);
            json += ':';
            std::visit(*this, entry.value.content);
        }
        json += '}';
    }
};

}  // namespace

ValueMap::ValueMap() = default;
ValueMap::ValueMap(const ValueMap&) = default;
ValueMap::ValueMap(ValueMap&&) noexcept = default;
ValueMap& ValueMap::operator=(const ValueMap&) = default;
ValueMap& ValueMap::operator=(ValueMap&&) noexcept = default;
ValueMap::~ValueMap() = default;

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.key, entry.value);
}

ValueMap::ValueMap(const std::map<std::string, std::string>& texts) {
    for (const auto& [key, text] : texts) Set(key, text);
}

void ValueMap::Set(std::string key, Value value) {
    // The index gets a copy of the key, so the key can still be moved into the entry. If the key
    // exists, place points to its old position: setting a, b and then a again overwrites entry 0,
    // and a stays ahead of b.
    const auto [place, isNew] = m_Places.emplace(key, m_Entries.size());
    if (isNew) m_Entries.push_back({std::move(key)});
    m_Entries[place->second].value = std::move(value);
}

bool ValueMap::IsEmpty() const {
    return m_Entries.empty();
}

std::string ToJson(const Value& value) {
    Writer writer;
    std::visit(writer, value.content);
    // A member is not moved out on return by itself; without the move the whole text would be
    // copied.
    return std::move(writer.json);
}

}  // namespace adit::kits
