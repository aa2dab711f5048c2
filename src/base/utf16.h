#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adit::base {

// UTF-8 texts, measured and cut in 16-bit units. A character beyond U+FFFF is two units, and a byte that is not valid
// UTF-8 is one.

size_t Utf16Length(std::string_view text);

/// A piece that is not wholly inside the text is an error. Half of a two-unit character becomes U+FFFD; invalid bytes
/// pass through.
std::string Utf16Substring(std::string_view text, int64_t start, int64_t length);

/// An invalid byte becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);

/// Half of a two-unit character becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);

}  // namespace adit::base
