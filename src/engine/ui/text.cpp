/*
 * Draws a text, measures it for layouts and, once it has a caret, shows it as one sliding line.
 * Line breaks are kept in m_Block and measured in font sizes, so each use multiplies by Em().
 * BlockFor breaks the text anew when the wrap width differs, and SetText drops the block because a
 * change of text would go unnoticed there. SetCaret works out the slide and the caret's offset,
 * which DrawEdited and CharacterAt then rely on.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/fields.h"
#include "engine/ui/font.h"
#include "engine/ui/pen.h"

namespace adit::engine {
namespace {

constexpr int kLargestFontSize = 1000;
constexpr float kCaretWidthInEms = 0.06f;

}  // namespace

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("text", m_Text)("fontSize", m_FontSize)("lineSpacing", m_LineSpacing)("wrap", m_Wrap)("alignment",
                                                                                                 alignment);
}

void Text::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    SceneRevision::Advance();
    m_Block.reset();
    m_UnwrappedWidth.reset();
    MarkLayoutDirty();
}

int Text::FontSize() const {
    // The stored size is limited on reading, so one that came from a file is covered too. Em() is
    // therefore at least 1 and can be divided by.
    return std::clamp(m_FontSize, 1, kLargestFontSize);
}

void Text::SetFontSize(int size) {
    // The measured text stays valid, being in font sizes. A wrapped block is renewed by BlockFor,
    // as the same width now holds a different number of ems.
    if (std::exchange(m_FontSize, size) == size) return;
    SceneRevision::Advance();
    MarkLayoutDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (std::exchange(m_LineSpacing, spacing) == spacing) return;
    SceneRevision::Advance();
    MarkLayoutDirty();
}

void Text::SetWraps(bool wrap) {
    if (std::exchange(m_Wrap, wrap) == wrap) return;
    SceneRevision::Advance();
    MarkLayoutDirty();
}

float Text::PreferredWidth() {
    if (!m_UnwrappedWidth) m_UnwrappedWidth = TextBlock(m_Text, TextBlock::kNoWrap).Width();
    return *m_UnwrappedWidth * Em();
}

float Text::PreferredHeight() {
    return BlockFor(GetRect().Size().x).Height(m_LineSpacing) * Em();
}

LayoutInput Text::GetLayoutInput(Axis axis) {
    return {.preferred = axis == kAxisX ? PreferredWidth() : PreferredHeight()};
}

const TextBlock& Text::BlockFor(float width) {
    // A width of 320 at size 32 wraps at 10 ems. A rectangle without width does not wrap, or each
    // character would get a line of its own.
    const float wrapWidth = m_Wrap && !m_Caret && width > 0 ? width / Em() : TextBlock::kNoWrap;
    // The reference returned below is good until the text changes or another wrap width is asked
    // for.
    if (!m_Block || wrapWidth != m_BlockWrapWidth) m_Block.emplace(m_Text, wrapWidth);
    m_BlockWrapWidth = wrapWidth;
    return *m_Block;
}

void Text::Draw(Pen& pen) {
    if (m_Text.empty() && !m_Caret) return;
    const Rect& area = pen.Area();
    const TextBlock& block = BlockFor(area.width);
    const Vector2 leading = LeadingShare(alignment);
    // The spare height is negative for a text that is too tall, which then sticks out on both
    // sides by its share. With a share of 0.5, a block of 160 in an area of 100 starts 30 above
    // the top.
    float top = area.Max().y - (area.height - block.Height(m_LineSpacing) * Em()) * leading.y;
    if (m_Caret) return DrawEdited(pen, top);

    for (const TextBlock::Line& line : block.Lines()) {
        pen.Write(block.CharactersOf(line), {area.x + (area.width - line.width * Em()) * leading.x, top}, Em());
        top -= Font::Instance().LineHeight() * m_LineSpacing * Em();
    }
}

void Text::SetCaret(const Caret& caret) {
    const std::optional<Caret> caretBefore = m_Caret;
    const float offsetBefore = m_CaretOffset, slideBefore = m_Slide;
    // This must come before BlockFor, which stops wrapping once there is a caret.
    m_Caret = caret;
    const float width = GetRect().Size().x;
    const TextBlock& block = BlockFor(width);
    // The caret's index may equal the length of the first line but not exceed it, or substr
    // throws.
    m_CaretOffset =
        TextBlock::WidthOf(block.CharactersOf(block.Lines().front()).substr(0, caret.beforeCharacter)) * Em();
    // The slide moves no further than needed. In a width of 100 with a text of 300, a caret at 250
    // takes it from 0 to 150; a caret back at 170 leaves it there, and one at 120 brings it to
    // 120.
    m_Slide = std::min({m_Slide, m_CaretOffset, std::max(PreferredWidth() - width, 0.f)});
    m_Slide = std::max(m_Slide, m_CaretOffset - width);
    // The offset and the slide are compared as well, since the text, font size or width may have
    // changed under a caret that stayed put.
    if (!caretBefore || caretBefore->beforeCharacter != caret.beforeCharacter ||
        caretBefore->visible != caret.visible || offsetBefore != m_CaretOffset || slideBefore != m_Slide)
        SceneRevision::Advance();
}

// A line that fits is aligned as usual, and a longer one is shifted left by the slide. Drawing and
// CharacterAt share this, so a point finds the character that is seen there.
float Text::EditedStart(const Rect& area) {
    const float spare = area.width - PreferredWidth();
    return area.x + (spare > 0 ? spare * LeadingShare(alignment).x : -m_Slide);
}

void Text::DrawEdited(Pen& pen, float top) {
    const Rect& area = pen.Area();
    // This uses the block that Draw has just fetched through BlockFor.
    const std::u32string_view line = m_Block->CharactersOf(m_Block->Lines().front());
    const float start = EditedStart(area);
    const float caretWidth = kCaretWidthInEms * Em();
    // A caret's width is added on both sides, so that a caret at either end of the line is not cut
    // off.
    pen.ClipTo({area.x - caretWidth, top - 2 * Em(), area.width + 2 * caretWidth, 3 * Em()});
    pen.Write(line, {start, top}, Em());
    if (!m_Caret->visible) return;
    pen.Use(nullptr);
    pen.Box({{start + m_CaretOffset, top - Font::Instance().LineHeight() * Em()}},
            {{start + m_CaretOffset + caretWidth, top}});
}

size_t Text::CharacterAt(float x) {
    const Rect area = GetRect().LocalRect();
    const TextBlock& block = BlockFor(area.width);
    const std::u32string_view line = block.CharactersOf(block.Lines().front());
    float left = EditedStart(area);
    for (size_t index = 0; index < line.size(); ++index) {
        const float advance = TextBlock::AdvanceOf(line[index]) * Em();
        // The middle of a character divides it. With a first character 20 wide starting at 0, x =
        // 9 gives 0 and x = 11 gives 1. A point past the end gives the line's length.
        if (x < left + advance / 2) return index;
        left += advance;
    }
    return line.size();
}

}  // namespace adit::engine
