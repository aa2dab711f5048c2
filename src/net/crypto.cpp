/*
 * Encrypts and decrypts bytes in place with RC4, with a separate cipher state for each direction.
 * Every byte processed moves its state on, so data must pass through in stream order, none skipped
 * or repeated.
 */
#include "net/crypto.h"

#include <numeric>

#include "base/error.h"

namespace adit::net {

void RC4::set_key(base::BytesView key) {
    if (key.empty()) throw base::Error("An RC4 key cannot be empty");
    std::iota(m_data.begin(), m_data.end(), uint8_t{0});
    uint8_t j = 0;
    for (size_t i = 0; i < m_data.size(); ++i) {
        j += m_data[i] + static_cast<uint8_t>(key[i % key.size()]);
        std::swap(m_data[i], m_data[j]);
    }
    m_x = m_y = 0;
}

void RC4::process(std::span<char> data) {
    // A write through a char may change anything, so the indices would be reloaded for every byte if they were members.
    uint8_t x = m_x;
    uint8_t y = m_y;
    for (char& byte : data) {
        const uint8_t first = m_data[++x];
        y += first;
        const uint8_t second = m_data[y];
        m_data[x] = second;
        m_data[y] = first;
        // The sum is cut to a byte to stay within the table: 200 + 100 = 300 reads entry 44.
        byte = static_cast<char>(byte ^ m_data[static_cast<uint8_t>(first + second)]);
    }
    // The next call goes on from here, so a stream may be split into pieces of any size.
    m_x = x;
    m_y = y;
}

void Crypto::set_key(base::BytesView keys) {
    if (keys.size() != kKeySize) return;
    // The peer must use the two halves the other way round.
    m_decrypt.set_key(keys.substr(0, kKeySize / 2));
    m_encrypt.set_key(keys.substr(kKeySize / 2));
    m_inited = true;
}

void Crypto::encrypt(std::span<char> data) {
    if (m_inited) m_encrypt.process(data);
}

void Crypto::decrypt(std::span<char> data) {
    if (m_inited) m_decrypt.process(data);
}

}  // namespace adit::net
