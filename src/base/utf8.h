#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adit::base {

constexpr int32_t kReplacementCharacter = 0xFFFD;

struct Character {
    int32_t code;  // -1 for a byte that starts no valid sequence
    size_t size;
};

/// The text must not be empty.
Character FirstCharacter(std::string_view text);

void AppendUtf8(std::string& text, int32_t code);

}  // namespace adit::base
