#pragma once

#include <array>
#include <string_view>

#include "engine/render/painter.h"

namespace adit::engine {

/// The way from a rectangle's own space to the pixels that it is drawn on.
struct Projection {
    /// To clip space when it goes through a camera, else to pixels.
    Matrix4 matrix{1};

    /// The size of the camera's target, if it goes through one.
    std::optional<Vector2> cameraPixels;

    Vector2 ToPixel(Vector2 point) const;

    /// Its corners, one after the other. Nothing when one is behind the camera.
    std::optional<std::array<Vector2, 4>> Outline(const Rect& rect) const;

    /// What is left of `clip` inside the upright box around the rectangle.
    Rect Narrowed(const std::optional<Rect>& clip, const Rect& rect) const;
};

/// What a graphic draws with: in the space of its own rectangle, and in its own colour.
class Pen {
public:
    struct Point {
        Vector2 position;

        /// In the texture's pixels, from its top left.
        Vector2 texel;
    };

    Pen(Painter& painter, const Projection& projection, const Rect& area, const std::optional<Rect>& clip, Color color);
    Pen(const Pen&) = delete;
    ~Pen() { m_Painter.SetClip(std::nullopt); }

    /// The graphic's rectangle.
    const Rect& Area() const { return m_Area; }

    /// Null for plain colour.
    void Use(const Texture* texture) { m_Texture = texture; }
    void ClipTo(const Rect& rect);

    void Triangle(const Point& first, const Point& second, const Point& third);
    void Box(const Point& min, const Point& max);

    /// One line of text.
    void Write(std::u32string_view characters, Vector2 topLeft, float fontSize);

private:
    Painter& m_Painter;
    const Projection& m_Projection;
    Rect m_Area;
    std::optional<Rect> m_Clip;
    Color m_Color;
    const Texture* m_Texture = nullptr;
};

}  // namespace adit::engine
