#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/text.h"

namespace adit::kits {

/// A text that may be missing, which is not the same as empty.
using Text = std::optional<std::string>;

struct Value;
using ValueList = std::vector<Value>;

/// Values by text, in the order in which their keys were first set.
class ValueMap {
public:
    struct Entry;

    ValueMap(std::initializer_list<Entry> entries);
    ValueMap(const std::map<std::string, std::string>& texts);

    // Defined where Entry is complete: it holds a Value, which may hold a map in turn.
    ValueMap();
    ValueMap(const ValueMap&);
    ValueMap(ValueMap&&) noexcept;
    ValueMap& operator=(const ValueMap&);
    ValueMap& operator=(ValueMap&&) noexcept;
    ~ValueMap();

    void Set(std::string key, Value value);
    const std::vector<Entry>& Entries() const { return m_Entries; }
    bool IsEmpty() const;

private:
    std::vector<Entry> m_Entries;
    base::TextMap<size_t> m_Places;
};

/// Anything that the kit hands to its plugin. It starts out missing.
struct Value {
    Value() = default;
    Value(bool flag) : content(flag) {}
    Value(char character) : content(std::string(1, character)) {}
    Value(std::signed_integral auto number) : content(int64_t{number}) {}
    Value(std::unsigned_integral auto number) : content(uint64_t{number}) {}
    Value(float number) : content(number) {}
    Value(double number) : content(number) {}
    Value(const char* text) : content(std::string(text)) {}
    Value(std::string text) : content(std::move(text)) {}
    Value(Text text) : Value(text ? Value(std::move(*text)) : Value()) {}
    Value(base::DateTime time) : content(time) {}
    Value(ValueList list) : content(std::move(list)) {}
    Value(ValueMap map) : content(std::move(map)) {}

    bool IsMissing() const { return std::holds_alternative<std::monostate>(content); }

    std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, base::DateTime, ValueList,
                 ValueMap>
        content;
};

struct ValueMap::Entry {
    std::string key;
    Value value;
};

/// Compact JSON in printable ASCII, exactly as the plugin expects it. A date-time is written as the text
/// "yyyy-MM-dd HH:mm:ss.fff", and a number that is not finite as null.
std::string ToJson(const Value& value);

struct Util {
    /// The empty text for a missing map.
    static std::string dic2json(const std::optional<ValueMap>& map) { return map ? ToJson(*map) : ""; }
};

}  // namespace adit::kits
