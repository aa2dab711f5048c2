#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace adit::engine {

/// A byte that is not UTF-8 becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

/// A text broken into lines. All measures are in units of the font size.
class TextBlock {
public:
    static constexpr float kNoWrap = std::numeric_limits<float>::infinity();

    struct Line {
        /// Without the line break and the spaces before a wrap.
        size_t begin;
        size_t end;
        float width;
    };

    TextBlock() = default;

    /// Lines break at "\n", and where they would be wider than `wrapWidth`: after a space, around a Chinese character,
    /// or else inside the word.
    TextBlock(std::string_view text, float wrapWidth);

    /// At least one, once a text is given.
    const std::vector<Line>& Lines() const { return m_Lines; }
    std::u32string_view CharactersOf(const Line& line) const;

    float Width() const;
    float Height(float lineSpacing) const;

    /// How far the pen moves. Control characters take no room, but for the tab.
    static float AdvanceOf(char32_t character);
    static float WidthOf(std::u32string_view characters);

private:
    void BreakParagraph(size_t begin, size_t end, float wrapWidth);

    std::u32string m_Characters;
    std::vector<Line> m_Lines;
};

}  // namespace adit::engine
