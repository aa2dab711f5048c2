#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace adit::net {

/// One RC4 stream. It runs on from call to call, and enciphering and deciphering are the same thing.
class RC4 {
public:
    /// An empty key is an error.
    void set_key(base::BytesView key);
    void process(std::span<char> data);

private:
    std::array<uint8_t, 256> m_data{};
    uint8_t m_x = 0;
    uint8_t m_y = 0;
};

/// A session's payload cipher: one stream for each direction. Until it has a key, bodies pass through unchanged.
class Crypto {
public:
    static constexpr size_t kKeySize = 32;

    /// The first half keys the receiving stream and the second the sending one. A key of another size is ignored.
    void set_key(base::BytesView keys);
    void clear_key() { m_inited = false; }
    bool inited() const { return m_inited; }

    void encrypt(std::span<char> data);
    void decrypt(std::span<char> data);

private:
    RC4 m_encrypt;
    RC4 m_decrypt;
    bool m_inited = false;
};

}  // namespace adit::net
