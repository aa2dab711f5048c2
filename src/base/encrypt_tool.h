#pragma once

#include "base/bytes.h"

namespace adit::base {

/// The envelope in which scripts travel: gzip, then AES-128 in ECB mode with PKCS7 padding, then Base64.
/// Any thread may use it.
class EncryptTool {
public:
    static constexpr size_t kKeySize = 16;

    explicit EncryptTool(BytesView key);

    std::string Encrypt(std::string_view content) const;

    /// A text that is no envelope under this key is an error.
    Bytes Decrypt(std::string_view content) const;

private:
    Bytes m_Key;
};

}  // namespace adit::base
