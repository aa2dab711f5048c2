#pragma once

#include <optional>
#include <span>

#include "engine/render/texture.h"

namespace adit::engine {

struct Vertex {
    Vector3 position;
    Vector2 uv;
    Color color = Color::White();
};

/// What the vertices' colours are multiplied by, and how the result meets what is there already.
struct Brush {
    /// Null for plain colour.
    const Texture* texture = nullptr;

    /// Beyond its edges the texture repeats, instead of keeping its last pixel.
    bool repeat = false;

    /// The result takes the place of what is there, instead of being blended over it by its alpha.
    bool replace = false;
};

/// Draws triangles onto a bitmap, each over those before it, whichever way round they face. Triangles that share an
/// edge leave no gap and touch no pixel twice. One with a corner that is not finite is left out.
class Painter {
public:
    explicit Painter(Bitmap& target) : m_Target(target) {}

    int Width() const { return m_Target.Width(); }
    int Height() const { return m_Target.Height(); }

    /// From now on only pixels whose centres lie in this rectangle are touched; with none, all are.
    void SetClip(const std::optional<Rect>& clip) { m_Clip = clip; }

    /// Fills the whole bitmap, whatever the clip.
    void Clear(const Color& color);

    /// Three vertices make a triangle. Positions are in pixels from the bottom left, and z is ignored.
    void Draw(std::span<const Vertex> triangles, const Brush& brush = {});

    /// As above, for positions in space: `toClip` is Camera::WorldToClip(), perhaps times an object's matrix. What lies
    /// before the near plane or beyond the far one is cut off.
    void Draw(std::span<const Vertex> triangles, const Matrix4& toClip, const Brush& brush = {});

    void DrawRect(const Rect& place, const Color& color, const Brush& brush = {}, const Rect& uv = {0, 0, 1, 1});

private:
    Bitmap& m_Target;
    std::optional<Rect> m_Clip;
};

}  // namespace adit::engine
