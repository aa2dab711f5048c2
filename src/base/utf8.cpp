#include "base/utf8.h"

#include <utf8proc.h>

namespace adit::base {

Character FirstCharacter(std::string_view text) {
    int32_t code = -1;
    const auto size = utf8proc_iterate(reinterpret_cast<const uint8_t*>(text.data()),
                                       static_cast<utf8proc_ssize_t>(text.size()), &code);
    return size > 0 ? Character{code, static_cast<size_t>(size)} : Character{-1, 1};
}

void AppendUtf8(std::string& text, int32_t code) {
    uint8_t encoded[4];
    const auto size = utf8proc_encode_char(code, encoded);
    text.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(size));
}

}  // namespace adit::base
