#include "base/encrypt_tool.h"

#include <memory>

#include <openssl/evp.h>

#include "base/error.h"
#include "base/gzip.h"

namespace adit::base {
namespace {

enum Direction { kDecipher = 0, kEncipher = 1 };

Bytes Transform(BytesView input, const Bytes& key, Direction direction) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int body = 0;
    int tail = 0;
    const bool done = cipher &&
                      EVP_CipherInit_ex(cipher.get(), EVP_aes_128_ecb(), nullptr,
                                        reinterpret_cast<const unsigned char*>(key.data()), nullptr, direction) &&
                      EVP_CipherUpdate(cipher.get(), out, &body, reinterpret_cast<const unsigned char*>(input.data()),
                                       static_cast<int>(input.size())) &&
                      EVP_CipherFinal_ex(cipher.get(), out + body, &tail);
    if (!done) throw Error("the envelope is damaged, or was made with another key");
    output.resize(static_cast<size_t>(body) + static_cast<size_t>(tail));
    return output;
}

}  // namespace

EncryptTool::EncryptTool(BytesView key) : m_Key(key) {
    if (key.size() != kKeySize) throw Error("the envelope key must have {} bytes", kKeySize);
}

std::string EncryptTool::Encrypt(std::string_view content) const {
    return ToBase64(Transform(Gzip(content), m_Key, kEncipher));
}

Bytes EncryptTool::Decrypt(std::string_view content) const {
    return Gunzip(Transform(FromBase64(content), m_Key, kDecipher));
}

}  // namespace adit::base
