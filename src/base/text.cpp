#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include <utf8proc.h>

#include "base/utf8.h"

namespace adit::base {
namespace {

bool IsSpace(int32_t code) {
    if (code < 0x100) return code == ' ' || (code >= '\t' && code <= '\r') || code == 0x85 || code == 0xA0;
    const auto category = utf8proc_category(code);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
}

}  // namespace

size_t EditDistance(std::string_view from, std::string_view to) {
    std::vector<size_t> row(to.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= from.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(from[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(to[j - 1]));
            const size_t changed = diagonal + (same ? 0 : 1);
            diagonal = row[j];
            row[j] = std::min({changed, row[j] + 1, row[j - 1] + 1});
        }
    }
    return row.back();
}

std::string_view Trim(std::string_view text) {
    size_t begin = text.size();
    size_t end = text.size();
    for (size_t at = 0; at < text.size();) {
        const Character character = FirstCharacter(text.substr(at));
        if (!IsSpace(character.code)) {
            begin = std::min(begin, at);
            end = at + character.size;
        }
        at += character.size;
    }
    return text.substr(begin, end - begin);
}

std::string ToLower(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    while (!text.empty()) {
        const Character character = FirstCharacter(text);
        if (character.code < 0x80) {
            lower += text[0] >= 'A' && text[0] <= 'Z' ? static_cast<char>(text[0] - 'A' + 'a') : text[0];
        } else {
            AppendUtf8(lower, utf8proc_tolower(character.code));
        }
        text.remove_prefix(character.size);
    }
    return lower;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        const size_t end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string_view AfterLast(std::string_view text, char separator) {
    return text.substr(text.rfind(separator) + 1);
}

}  // namespace adit::base
