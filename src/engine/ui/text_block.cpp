/*
 * Decodes a text to code points, breaks it into lines and measures them in font sizes. The
 * constructor splits at line breaks and BreakParagraph fills each line as far as it goes. Lines
 * are index ranges into m_Characters, so CharactersOf needs a line of the same block. Widths are
 * sums of AdvanceOf, which asks the font.
 */
#include "engine/ui/text_block.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/ui/font.h"

namespace adit::engine {
namespace {

// A text given exactly its preferred width must not wrap through rounding.
constexpr float kWrapAllowance = 0.001f;

constexpr std::u32string_view kNeverFirst = U"，。、；：！？）》」』】”’…,.;:!?)]%";
constexpr std::u32string_view kNeverLast = U"（《「『【“‘([";

// The ranges also take in kana and full-width letters and marks, so lines may break beside those
// too.
bool IsIdeographic(char32_t character) {
    return (character >= 0x2E80 && character <= 0x9FFF) || (character >= 0xF900 && character <= 0xFAFF) ||
           (character >= 0xFF00 && character <= 0xFFEF) || (character >= 0x20000 && character <= 0x3FFFF);
}

bool MayBreakBetween(char32_t before, char32_t after) {
    // No break comes before a space, so spaces stay at the end of the line they follow, where
    // BreakParagraph trims them.
    if (after == ' ') return false;
    if (before == ' ' || before == '\t') return true;
    if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
    return kNeverFirst.find(after) == std::u32string_view::npos && kNeverLast.find(before) == std::u32string_view::npos;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        const auto [code, size] = base::FirstCharacter(text);
        characters += static_cast<char32_t>(code < 0 ? base::kReplacementCharacter : code);
        text.remove_prefix(size);
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) base::AppendUtf8(text, static_cast<int32_t>(character));
    return text;
}

TextBlock::TextBlock(std::string_view text, float wrapWidth) : m_Characters(DecodeUtf8(text)) {
    // The test includes the end, so an empty text has one empty line, and "a\n" has a second,
    // empty one.
    for (size_t begin = 0; begin <= m_Characters.size();) {
        const size_t end = std::min(m_Characters.find(U'\n', begin), m_Characters.size());
        BreakParagraph(begin, end, wrapWidth + kWrapAllowance);
        begin = end + 1;
    }
}

void TextBlock::BreakParagraph(size_t begin, size_t end, float wrapWidth) {
    // The start is captured by reference, so a line has to be added before `begin` moves on.
    const auto addLine = [&](size_t stop) {
        m_Lines.push_back({begin, stop, WidthOf(CharactersOf({begin, stop, 0}))});
    };

    size_t lastBreak = begin;
    float width = 0;
    for (size_t at = begin; at < end; ++at) {
        if (at > begin && MayBreakBetween(m_Characters[at - 1], m_Characters[at])) lastBreak = at;
        width += AdvanceOf(m_Characters[at]);
        // A space never causes a wrap, and the first character of a line stays even if it is too
        // wide, so that the loop always gets on.
        if (!(width > wrapWidth) || at == begin || m_Characters[at] == ' ') continue;

        // For "ab cd" with advances of 1 and a wrap width of 4, the "d" is too much. The last
        // break is at 3, the line ends at 2 without its space, and the next starts with "c".
        const size_t next = lastBreak > begin ? lastBreak : at;
        size_t stop = next;
        while (stop > begin && m_Characters[stop - 1] == ' ') --stop;
        addLine(stop);
        begin = lastBreak = at = next;
        // Scanning resumes after the new line's first character, so characters already passed in
        // the carried word are measured again.
        width = AdvanceOf(m_Characters[at]);
    }
    addLine(end);
}

std::u32string_view TextBlock::CharactersOf(const Line& line) const {
    return std::u32string_view(m_Characters).substr(line.begin, line.end - line.begin);
}

float TextBlock::Width() const {
    float width = 0;
    for (const Line& line : m_Lines) width = std::max(width, line.width);
    return width;
}

float TextBlock::Height(float lineSpacing) const {
    // The first line takes its full height and the others the spacing: three lines at 1.5 make 4
    // line heights.
    return Font::Instance().LineHeight() * (1 + lineSpacing * (static_cast<float>(m_Lines.size()) - 1));
}

float TextBlock::AdvanceOf(char32_t character) {
    // A tab is as wide as four spaces wherever it stands; there are no tab stops.
    if (character == '\t') return 4 * Font::Instance().Advance(' ');
    return character < ' ' ? 0 : Font::Instance().Advance(character);
}

float TextBlock::WidthOf(std::u32string_view characters) {
    float width = 0;
    for (const char32_t character : characters) width += AdvanceOf(character);
    return width;
}

}  // namespace adit::engine
