#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace adit::base {

// Texts are UTF-8. Bytes that are not valid UTF-8 pass through unchanged.

/// Without leading and trailing white space, Unicode's included.
std::string_view Trim(std::string_view text);

inline bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ToLower(std::string_view text);

/// Empty pieces are kept, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// What follows the last `separator`, or the whole text.
std::string_view AfterLast(std::string_view text, char separator);

/// A decimal number with an optional sign and white space around it. Nothing when the text is anything else, or the
/// number does not fit.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

/// How many letters must be put in, dropped or changed to make one word of the other, case aside.
size_t EditDistance(std::string_view from, std::string_view to);

/// Of the names, the one nearest to `name` by that count, the first in alphabetical order of those as near; empty when
/// there are none. A miss names it, so that a misspelt name says what was meant.
template <class Names>
std::string NearestName(std::string_view name, const Names& names) {
    std::string_view nearest;
    size_t distance = SIZE_MAX;
    for (const auto& candidate : names) {
        const std::string_view text(candidate);
        const size_t away = EditDistance(name, text);
        if (away < distance || (away == distance && text < nearest))
            std::tie(nearest, distance) = std::pair(text, away);
    }
    return std::string(nearest);
}

/// `; the nearest is "Name"` for the nearest of the names, or nothing when there are none.
template <class Names>
std::string NearestNameNote(std::string_view name, const Names& names) {
    const std::string nearest = NearestName(name, names);
    return nearest.empty() ? nearest : "; the nearest is \"" + nearest + "\"";
}

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// A hash map that can be searched with a view.
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace adit::base
