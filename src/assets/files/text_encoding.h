#pragma once

#include "base/bytes.h"

namespace adit::assets {

enum class TextEncoding { Utf8, Utf16Little, Utf16Big, Utf32Little, Utf32Big };

constexpr base::BytesView kUtf8Mark = "\xEF\xBB\xBF";

/// The text in a file's bytes, as UTF-8. A byte-order mark names their encoding, and is dropped; without one it is
/// `assumed`. What is no character becomes U+FFFD.
std::string DecodeText(base::BytesView bytes, TextEncoding assumed = TextEncoding::Utf8);

}  // namespace adit::assets
