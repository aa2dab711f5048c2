#pragma once

#include <filesystem>
#include <memory>

#include "base/bytes.h"

struct evp_md_ctx_st;

namespace adit::base {

/// A running MD5 or SHA-1.
class Digest {
public:
    enum class Kind { Md5, Sha1 };

    explicit Digest(Kind kind);

    Digest& Add(BytesView bytes);

    /// Reads the file piece by piece.
    Digest& AddFile(const std::filesystem::path& path);

    /// The raw digest. Nothing can be added afterwards.
    Bytes Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_Context;
};

std::string Md5Hex(BytesView bytes, LetterCase letters = LetterCase::Lower);

}  // namespace adit::base
