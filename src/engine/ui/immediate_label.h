#pragma once

#include <string_view>

#include "base/event.h"
#include "engine/maths.h"

namespace adit::engine {

class Painter;

struct TextStyle {
    int fontSize = 16;
    Color color = Color::White();

    /// Transparent for none.
    Color background;
};

/// Text over everything else on the screen, with no object behind it: for figures that only developers see.
struct ImmediateLabel {
    /// Raised at the end of each picture. This is when to draw.
    static base::Event<Painter&>& Drawing();

    /// `place` is in pixels from the top left of the screen. The text wraps at its width.
    static void Draw(Painter& painter, const Rect& place, std::string_view text, const TextStyle& style);
};

}  // namespace adit::engine
