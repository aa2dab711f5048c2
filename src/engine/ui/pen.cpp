/*
 * Turns shapes and text in a rectangle's own space into draw calls on a Painter. Projection
 * carries points to pixels, either directly or through a camera, and also turns rectangles into
 * upright clips. Pen keeps the clip, colour and current texture that its drawing shares; text
 * either goes straight to the pixels or, when turned, skewed or very large, through the same
 * triangles as other shapes.
 */
#include "engine/ui/pen.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/font.h"
#include "engine/ui/text_block.h"

namespace adit::engine {
namespace {

// Larger text is stretched from glyphs of this size.
constexpr float kLargestGlyph = 256;

}  // namespace

// Through a camera, the division by w gives -1 to 1, which is then mapped to the target's size:
// 0.5 on a width of 1920 becomes 0.75 * 1920 = 1440.
Vector2 Projection::ToPixel(Vector2 point) const {
    const Vector4 place = matrix * Vector4(point, 0, 1);
    return cameraPixels ? (Vector2(place) / place.w + 1.f) / 2.f * *cameraPixels : Vector2(place);
}

std::optional<std::array<Vector2, 4>> Projection::Outline(const Rect& rect) const {
    std::array corners{rect.Min(), Vector2(rect.x, rect.Max().y), rect.Max(), Vector2(rect.Max().x, rect.y)};
    for (Vector2& corner : corners) {
        // Tested before ToPixel divides by w. The negated form also turns away a w that is not a
        // number.
        if (!((matrix * Vector4(corner, 0, 1)).w > 0)) return std::nullopt;
        corner = ToPixel(corner);
    }
    return corners;
}

// A turned rectangle clips to the box around its corners, which is larger than itself. Where box
// and clip do not meet, the size would be negative and becomes 0: a box from 150 to 200 in a clip
// up to 100 has no width.
Rect Projection::Narrowed(const std::optional<Rect>& clip, const Rect& rect) const {
    const auto corners = Outline(rect);
    if (!corners) return {};
    Vector2 min = corners->front();
    Vector2 max = min;
    for (const Vector2& corner : *corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    if (clip) {
        min = glm::max(min, clip->Min());
        max = glm::min(max, clip->Max());
    }
    return {min.x, min.y, std::max(max.x - min.x, 0.f), std::max(max.y - min.y, 0.f)};
}

// The projection is held by reference and must outlive the pen. The destructor removes the
// painter's clip altogether, so pens on one painter should not overlap in time.
Pen::Pen(Painter& painter, const Projection& projection, const Rect& area, const std::optional<Rect>& clip, Color color)
    : m_Painter(painter), m_Projection(projection), m_Area(area), m_Clip(clip), m_Color(color) {
    m_Painter.SetClip(m_Clip);
}

// Calls add up: the clip can shrink but not grow again during the pen's life.
void Pen::ClipTo(const Rect& rect) {
    m_Clip = m_Projection.Narrowed(m_Clip, rect);
    m_Painter.SetClip(m_Clip);
}

void Pen::Triangle(const Point& first, const Point& second, const Point& third) {
    const Vector2 size = m_Texture ? Vector2(m_Texture->Width(), m_Texture->Height()) : Vector2(1);
    const auto vertex = [&](const Point& point) {
        const Vector2 position = m_Projection.cameraPixels ? point.position : m_Projection.ToPixel(point.position);
        // Texels count down from the top and v counts up, so texel 16 in a height of 64 becomes
        // 0.75.
        return Vertex{{position, 0}, {point.texel.x / size.x, 1 - point.texel.y / size.y}, m_Color};
    };
    const std::array vertices{vertex(first), vertex(second), vertex(third)};
    if (m_Projection.cameraPixels)
        m_Painter.Draw(vertices, m_Projection.matrix, {m_Texture});
    else
        m_Painter.Draw(vertices, {m_Texture});
}

void Pen::Box(const Point& min, const Point& max) {
    Triangle(min, {{min.position.x, max.position.y}, {min.texel.x, max.texel.y}}, max);
    Triangle(min, max, {{max.position.x, min.position.y}, {max.texel.x, min.texel.y}});
}

void Pen::Write(std::u32string_view characters, Vector2 topLeft, float fontSize) {
    Font& font = Font::Instance();
    Vector2 position(topLeft.x, topLeft.y - font.Ascent() * fontSize);
    const Vector2 origin = m_Projection.ToPixel(position);
    const Vector2 across = m_Projection.ToPixel(position + Vector2(fontSize, 0)) - origin;
    const Vector2 up = m_Projection.ToPixel(position + Vector2(0, fontSize)) - origin;
    const float em = std::max(glm::length(across), glm::length(up));
    // Half a pixel is the least that rounds to a glyph size of 1, which keeps the later division
    // by it from meeting 0. A size that is not a number ends here too.
    if (!(em >= 0.5f)) return;

    // Upright text goes onto whole pixels, where it stays sharp.
    const float glyphSize = std::round(std::min(em, kLargestGlyph));
    const bool sharp = em <= kLargestGlyph && glm::length(across - Vector2(em, 0)) < 0.01f * em &&
                       glm::length(up - Vector2(0, em)) < 0.01f * em;
    const Rect visible =
        m_Clip.value_or(Rect{0, 0, static_cast<float>(m_Painter.Width()), static_cast<float>(m_Painter.Height())});
    // The test looks only at where a glyph starts, so the margin of two em keeps glyphs that begin
    // outside but reach in.
    const Rect reach{visible.x - 2 * em, visible.y - 2 * em, visible.width + 4 * em, visible.height + 4 * em};

    for (const char32_t character : characters) {
        const Vector2 at = position;
        const Vector2 pixel = m_Projection.ToPixel(at);
        // Moves on before anything is skipped, so blanks and hidden characters still take their
        // room. The position itself is not rounded, so rounding errors do not add up along the
        // line.
        position.x += TextBlock::AdvanceOf(character) * fontSize;
        if (character <= ' ' || !reach.Contains(pixel)) continue;

        const Font::Glyph& glyph = font.GlyphOf(character, static_cast<int>(glyphSize));
        if (!glyph.texture) continue;
        const Vector2 size(glyph.texture->Width(), glyph.texture->Height());
        if (sharp) {
            const Vector2 corner = glm::round(pixel) + glyph.corner;
            m_Painter.DrawRect({corner.x, corner.y, size.x, size.y}, m_Color, {glyph.texture.get()});
        } else {
            // Brings glyph pixels back to the rectangle's units: a font size of 512 drawn from
            // glyphs of 256 doubles them.
            const float scale = fontSize / glyphSize;
            Use(glyph.texture.get());
            Box({at + glyph.corner * scale, {0, size.y}}, {at + (glyph.corner + size) * scale, {size.x, 0}});
            Use(nullptr);
        }
    }
}

}  // namespace adit::engine
