/*
 * Writes bytes as hexadecimal, Base64 or percent-encoded text, and reads the latter two back. The
 * functions share no state. FromBase64 throws on malformed text, whereas PercentDecode passes it
 * through.
 */
#include "base/bytes.h"

#include <cctype>
#include <charconv>
#include <climits>

#include <openssl/evp.h>

#include "base/error.h"

namespace adit::base {

std::string ToHex(BytesView bytes, LetterCase letters) {
    const char* digits = letters == LetterCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string ToBase64(BytesView bytes) {
    // EVP_EncodeBlock takes and returns lengths as int, and half of INT_MAX leaves room for growth
    // by a third.
    if (bytes.size() > INT_MAX / 2) throw Error("too many bytes for Base64");
    // Each started group of three bytes takes four characters, so 4 bytes give 8. OpenSSL also
    // writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

Bytes FromBase64(std::string_view text) {
    std::string packed(text);
    std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Counts from the first '=' to the end, so ab=c yields 2 and is refused for its last
    // character.
    const size_t padding = packed.size() - std::min(packed.find('='), packed.size());

    // OpenSSL takes '=' anywhere for a zero and trims a trailing '-', so both are ruled out here.
    Bytes bytes(packed.size() / 4 * 3, '\0');
    const bool valid = packed.size() % 4 == 0 && packed.size() <= INT_MAX && padding <= 2 &&
                       (padding == 0 || packed.back() == '=') &&
                       EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(packed.data()),
                                       static_cast<int>(packed.size())) == static_cast<int>(bytes.size());
    if (!valid) throw Error("the text is not valid Base64");
    // The decoder counts padding as zero bytes: TQ== decodes to three, of which one is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string PercentEncode(BytesView bytes, std::string_view alsoKept) {
    std::string text;
    for (const char byte : bytes) {
        // isalnum must not get a negative value, which bytes from 0x80 up are where char is
        // signed.
        const bool kept = (byte > 0 && std::isalnum(byte)) ||
                          std::string_view("-._~").find(byte) != std::string::npos ||
                          alsoKept.find(byte) != std::string::npos;
        if (kept)
            text += byte;
        else
            text += '%' + ToHex({&byte, 1}, LetterCase::Upper);
    }
    return text;
}

Bytes PercentDecode(std::string_view text) {
    Bytes bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* digits = text.data() + i + 1;
        uint8_t value = 0;
        // Without two hexadecimal digits the '%' stands for itself: %41 gives A, while %4 and %zz
        // stay unchanged.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

}  // namespace adit::base
