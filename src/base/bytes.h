#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adit::base {

/// Bytes are held as the scripts hold them: in a string, which need not be text.
using Bytes = std::string;
using BytesView = std::string_view;

enum class LetterCase { Lower, Upper };

std::string ToHex(BytesView bytes, LetterCase letters = LetterCase::Lower);

std::string ToBase64(BytesView bytes);

/// White space is skipped. Anything else that is not padded standard Base64 is an error.
Bytes FromBase64(std::string_view text);

/// Writes every byte as %XX, except for letters, digits, "-._~" and the characters of `alsoKept`.
std::string PercentEncode(BytesView bytes, std::string_view alsoKept = {});
Bytes PercentDecode(std::string_view text);

template <class Integer>
Integer ReadLittleEndian(const char* bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(Integer); ++i) value |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    return static_cast<Integer>(value);
}

template <class Integer>
void AppendLittleEndian(Bytes& bytes, Integer value) {
    for (size_t i = 0; i < sizeof(Integer); ++i) bytes += static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
}

}  // namespace adit::base
