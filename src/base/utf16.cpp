#include "base/utf16.h"

#include "base/error.h"
#include "base/utf8.h"

namespace adit::base {
namespace {

constexpr int32_t kFirstOfTwoUnits = 0x10000;
constexpr int32_t kHighHalf = 0xD800;
constexpr int32_t kLowHalf = 0xDC00;
constexpr int32_t kHalfBits = 0x3FF;

int UnitsOf(const Character& character) {
    return character.code >= kFirstOfTwoUnits ? 2 : 1;
}

bool IsHalf(int32_t unit, int32_t half) {
    return (unit & ~kHalfBits) == half;
}

}  // namespace

size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    while (!text.empty()) {
        const Character character = FirstCharacter(text);
        length += UnitsOf(character);
        text.remove_prefix(character.size);
    }
    return length;
}

std::string Utf16Substring(std::string_view text, int64_t start, int64_t length) {
    const auto total = static_cast<int64_t>(Utf16Length(text));
    if (start < 0 || length < 0 || start > total || length > total - start)
        throw Error("the piece of length {} at index {} is outside a text of length {}", length, start, total);

    std::string piece;
    const int64_t end = start + length;
    for (int64_t at = 0; length > 0 && at < end;) {
        const Character character = FirstCharacter(text);
        const int64_t next = at + UnitsOf(character);
        if (at >= start && next <= end)
            piece += text.substr(0, character.size);
        else if (next > start)
            AppendUtf8(piece, kReplacementCharacter);
        text.remove_prefix(character.size);
        at = next;
    }
    return piece;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    while (!text.empty()) {
        const Character character = FirstCharacter(text);
        if (UnitsOf(character) == 2) {
            const int32_t bits = character.code - kFirstOfTwoUnits;
            units += static_cast<char16_t>(kHighHalf | bits >> 10);
            units += static_cast<char16_t>(kLowHalf | (bits & kHalfBits));
        } else {
            units += static_cast<char16_t>(character.code < 0 ? kReplacementCharacter : character.code);
        }
        text.remove_prefix(character.size);
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (size_t at = 0; at < units.size(); ++at) {
        int32_t code = units[at];
        if (IsHalf(code, kHighHalf) && at + 1 < units.size() && IsHalf(units[at + 1], kLowHalf))
            code = kFirstOfTwoUnits + ((code & kHalfBits) << 10 | (units[++at] & kHalfBits));
        else if (IsHalf(code, kHighHalf) || IsHalf(code, kLowHalf))
            code = kReplacementCharacter;
        AppendUtf8(text, code);
    }
    return text;
}

}  // namespace adit::base
