/*
 * Decodes bytes in one of five Unicode encodings to UTF-8. A byte-order mark decides the encoding
 * and is removed; without one the caller's assumption holds. All input passes through UTF-16 units
 * on the way.
 */
#include "assets/files/text_encoding.h"

#include "base/utf16.h"

namespace adit::assets {
namespace {

using namespace std::string_view_literals;

constexpr char16_t kReplacement = 0xFFFD;

// The mark of little-endian UTF-32 begins with that of UTF-16, so it is tried first.
constexpr std::pair<base::BytesView, TextEncoding> kMarks[] = {
    {kUtf8Mark, TextEncoding::Utf8},
    {"\xFF\xFE\0\0"sv, TextEncoding::Utf32Little},
    {"\0\0\xFE\xFF"sv, TextEncoding::Utf32Big},
    {"\xFF\xFE"sv, TextEncoding::Utf16Little},
    {"\xFE\xFF"sv, TextEncoding::Utf16Big},
};

std::u16string ReadUnits(base::BytesView bytes, size_t width, bool bigEndian) {
    std::u16string units;
    for (; bytes.size() >= width; bytes.remove_prefix(width)) {
        uint32_t value = 0;
        // Builds the value from its highest byte down, so little-endian input is read from its far
        // end: 3D D8 gives 0xD83D.
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | static_cast<uint8_t>(bytes[bigEndian ? i : width - 1 - i]);

        // A surrogate is an error in UTF-32, but in UTF-16 it is half of a pair and must pass
        // unchanged.
        if (value > 0x10FFFF || (width == 4 && value >= 0xD800 && value <= 0xDFFF)) {
            units += kReplacement;
        } else if (value > 0xFFFF) {
            // 0x1F600 becomes the pair 0xD83D 0xDE00: 0xF600 >> 10 is 0x3D, and the low ten bits
            // are 0x200.
            units += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            units += static_cast<char16_t>(value);
        }
    }
    // Bytes too few for a whole unit give a single replacement character.
    if (!bytes.empty()) units += kReplacement;
    return units;
}

}  // namespace

std::string DecodeText(base::BytesView bytes, TextEncoding assumed) {
    TextEncoding encoding = assumed;
    for (const auto& [mark, marked] : kMarks) {
        // The first match ends the search, so only one mark is removed.
        if (!bytes.starts_with(mark)) continue;
        bytes.remove_prefix(mark.size());
        encoding = marked;
        break;
    }

    if (encoding == TextEncoding::Utf8) return base::FromUtf16(base::ToUtf16(bytes));
    const bool wide = encoding == TextEncoding::Utf32Little || encoding == TextEncoding::Utf32Big;
    const bool bigEndian = encoding == TextEncoding::Utf16Big || encoding == TextEncoding::Utf32Big;
    return base::FromUtf16(ReadUnits(bytes, wide ? 4 : 2, bigEndian));
}

}  // namespace adit::assets
