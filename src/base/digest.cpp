#include "base/digest.h"

#include <openssl/evp.h>

#include "base/error.h"
#include "base/file.h"

namespace adit::base {

Digest::Digest(Kind kind) : m_Context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!m_Context || !EVP_DigestInit_ex(m_Context.get(), kind == Kind::Md5 ? EVP_md5() : EVP_sha1(), nullptr))
        throw Error("the digest is not available");
}

Digest& Digest::Add(BytesView bytes) {
    if (!EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size())) throw Error("the digest failed");
    return *this;
}

Digest& Digest::AddFile(const std::filesystem::path& path) {
    ReadFileInPieces(path, [this](BytesView piece) { Add(piece); });
    return *this;
}

Bytes Digest::Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_DigestFinal_ex(m_Context.get(), digest, &size)) throw Error("the digest failed");
    return {reinterpret_cast<const char*>(digest), size};
}

std::string Md5Hex(BytesView bytes, LetterCase letters) {
    return ToHex(Digest(Digest::Kind::Md5).Add(bytes).Finish(), letters);
}

}  // namespace adit::base
