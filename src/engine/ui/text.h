#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/text_block.h"

namespace adit::engine {

/// Shows a text in its rectangle. Lines that do not fit above and below are shown all the same.
class Text final : public Graphic {
public:
    /// What an input field lays over the text that it edits.
    struct Caret {
        size_t beforeCharacter = 0;
        bool visible = false;
    };

    void Describe(Fields& fields) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);

    /// In units of the canvas, from 1 to 1000.
    int FontSize() const;
    void SetFontSize(int size);

    /// In line heights.
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);

    bool Wraps() const { return m_Wrap; }
    void SetWraps(bool wrap);

    /// Of its longest line when none is wrapped.
    float PreferredWidth();

    /// At the rectangle's present width.
    float PreferredHeight();

    /// From now on the text is one line, cut to the rectangle's width, which slides so that the caret is inside.
    void SetCaret(const Caret& caret);

    /// The index of the character before which a point of the first line lies. `x` is in the rectangle's space.
    size_t CharacterAt(float x);

    void Draw(Pen& pen) override;

    Alignment alignment = Alignment::TopLeft;

private:
    LayoutInput GetLayoutInput(Axis axis) override;

    float Em() const { return static_cast<float>(FontSize()); }
    const TextBlock& BlockFor(float width);
    void DrawEdited(Pen& pen, float top);
    float EditedStart(const Rect& area);

    std::string m_Text;
    int m_FontSize = 32;
    float m_LineSpacing = 1;
    bool m_Wrap = true;

    std::optional<TextBlock> m_Block;
    float m_BlockWrapWidth = 0;
    std::optional<float> m_UnwrappedWidth;
    std::optional<Caret> m_Caret;
    float m_CaretOffset = 0;
    float m_Slide = 0;
};

}  // namespace adit::engine
