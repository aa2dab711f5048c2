#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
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

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// A hash map that can be searched with a view.
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace adit::base
