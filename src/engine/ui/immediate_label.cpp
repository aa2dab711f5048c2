/*
 * Draws a text background, then wraps the text to the width in ems and writes it line by line
 * downwards.
 */
#include "engine/ui/immediate_label.h"

#include "engine/ui/font.h"
#include "engine/ui/pen.h"
#include "engine/ui/text_block.h"

namespace adit::engine {

void ImmediateLabel::Draw(Painter& painter, const Rect& place, std::string_view text, const TextStyle& style) {
    // Flips y to count from the bottom: on a 1080 high screen, y 10 and height 20 give 1080 - 30 =
    // 1050.
    const Rect area{place.x, static_cast<float>(painter.Height()) - place.Max().y, place.width, place.height};
    painter.DrawRect(area, style.background);

    const Projection pixels;
    Pen pen(painter, pixels, area, std::nullopt, style.color);
    const auto em = static_cast<float>(std::max(style.fontSize, 1));
    const TextBlock block(text, area.width / em);
    float top = area.Max().y;
    for (const TextBlock::Line& line : block.Lines()) {
        pen.Write(block.CharactersOf(line), {area.x, top}, em);
        top -= Font::Instance().LineHeight() * em;
    }
}

}  // namespace adit::engine
