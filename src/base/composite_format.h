#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace adit::base {

using FormatValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

/// The default text form: "" for nothing, "True" and "False", whole numbers without a point, and other numbers to 15
/// significant digits.
std::string ToText(const FormatValue& value);

/// Fills in the placeholders of a format that comes with the content: {index}, {index,width} or {index,width:format},
/// the width being optional. A negative width aligns to the left; widths count 16-bit units. "{{" and "}}" stand for
/// braces. Numbers take the formats of number_format.h, and other values ignore theirs.
///
/// A malformed format is an error; so are an index without a value and a result of more than 64 MiB.
std::string CompositeFormat(std::string_view format, std::span<const FormatValue> values);

inline std::string CompositeFormat(std::string_view format, std::initializer_list<FormatValue> values) {
    return CompositeFormat(format, std::span(values.begin(), values.size()));
}

}  // namespace adit::base
