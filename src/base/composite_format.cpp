/*
 * Fills numbered placeholders in a format string, working from left to right and consuming the
 * format as a shrinking view. CompositeFormat copies the literal text and finds the braces,
 * ParsePlaceholder reads what stands between them, and AppendFilled formats, pads and appends the
 * value. The small Take and Skip helpers advance the view they are given.
 */
#include "base/composite_format.h"

#include <algorithm>
#include <charconv>

#include "base/error.h"
#include "base/number_format.h"
#include "base/utf16.h"

namespace adit::base {
namespace {

constexpr size_t kMaxResult = size_t{64} << 20;

struct Placeholder {
    size_t index = 0;
    size_t width = 0;
    bool alignLeft = false;
    // Points into the caller's format, so it is valid only while that text lives.
    std::string_view format;
};

bool Take(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted)) return false;
    text.remove_prefix(1);
    return true;
}

void SkipBlanks(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
}

// The number is unsigned and must start at once: a sign, a leading blank or an overflow makes it
// fail. Blanks after it are dropped.
bool TakeNumber(std::string_view& text, size_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    SkipBlanks(text);
    return error == std::errc();
}

/// From what stands between the braces.
Placeholder ParsePlaceholder(std::string_view inside) {
    Placeholder placeholder;
    std::string_view rest = inside;
    // The text ends at the first closing brace, so a nested {0:{1}} arrives as 0:{1 and is refused
    // here.
    bool valid = TakeNumber(rest, placeholder.index) && rest.find('{') == std::string_view::npos;
    if (valid && Take(rest, ',')) {
        SkipBlanks(rest);
        // For 0,-8:N2 this takes the sign, leaving width 8 and then the format N2.
        placeholder.alignLeft = Take(rest, '-');
        valid = TakeNumber(rest, placeholder.width);
    }
    if (!valid || !(rest.empty() || Take(rest, ':')))
        throw Error("the placeholder {{{}}} is malformed", inside.substr(0, 40));
    placeholder.format = rest;
    return placeholder;
}

std::string Formatted(const FormatValue& value, std::string_view format) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    if (const auto* integer = std::get_if<int64_t>(&value)) return FormatInteger(*integer, format);
    if (const auto* number = std::get_if<double>(&value)) return FormatNumber(*number, format);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

void AppendFilled(std::string& result, const Placeholder& placeholder, std::span<const FormatValue> values) {
    if (placeholder.index >= values.size())
        throw Error("the format asks for value {}, but {} are given", placeholder.index, values.size());

    const std::string text = Formatted(values[placeholder.index], placeholder.format);
    // The minimum stops the subtraction from wrapping when the text is wider than its field; such
    // text is written whole. Three units in a width of 5 get 2 blanks.
    const size_t padding = placeholder.width ? placeholder.width - std::min(placeholder.width, Utf16Length(text)) : 0;
    // Testing the padding alone first keeps a huge width from overflowing the sum, and nothing is
    // appended before the check.
    if (padding > kMaxResult || result.size() + text.size() + padding > kMaxResult)
        throw Error("the formatted text is too long");

    if (!placeholder.alignLeft) result.append(padding, ' ');
    result += text;
    if (placeholder.alignLeft) result.append(padding, ' ');
}

}  // namespace

std::string ToText(const FormatValue& value) {
    return Formatted(value, {});
}

std::string CompositeFormat(std::string_view format, std::span<const FormatValue> values) {
    std::string result;
    for (size_t at = 0; (at = format.find_first_of("{}")) != std::string_view::npos;) {
        const char brace = format[at];
        result += format.substr(0, at);
        format.remove_prefix(at + 1);
        // A doubled brace is settled before any placeholder is looked for, so {{0}} comes out as
        // {0} with no value used.
        if (Take(format, brace)) {
            result += brace;
            continue;
        }

        const size_t end = format.find('}');
        if (brace == '}' || end == std::string_view::npos) throw Error("the format has a lone \"{}\"", brace);
        AppendFilled(result, ParsePlaceholder(format.substr(0, end)), values);
        format.remove_prefix(end + 1);
    }
    return result.append(format);
}

}  // namespace adit::base
