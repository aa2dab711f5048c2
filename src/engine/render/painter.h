#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

/// How wide the registers are in which the painter works. Every width paints the same pixels.
enum class PainterWidth { Scalar, Neon, Avx2, Avx512 };

/// As ADIT_PAINTER_WIDTH names it: "scalar", "neon", "avx2" or "avx512".
std::string_view NameOf(PainterWidth width);

/// The widths that this processor has, narrowest first.
std::vector<PainterWidth> PainterWidths();

/// The widest that the processor has, or the one that ADIT_PAINTER_WIDTH names. Throws, naming the widths that there
/// are, where it names one that the processor lacks or none at all.
PainterWidth ChosenPainterWidth();

namespace detail {

/// From now on the painter works in registers of that width, which the processor has.
void PaintWith(PainterWidth width);

/// A vertex on the bitmap. `uvw` is (u, v, 1) divided by the depth: in that form it changes evenly across the picture.
/// It has no padding, so that two can be compared as bytes.
struct Corner {
    double x, y;
    Vector3 uvw;
    Color color;
    float unused = 0;
};

/// One thing that a painter does to its bitmap: a triangle, or a fill of the whole.
struct PaintCall {
    static constexpr uint32_t kClear = 1, kClipped = 2, kRepeat = 4, kReplace = 8, kSmooth = 16;

    /// A fill has its colour in the first.
    std::array<Corner, 3> corners;
    const Texture* texture;
    Rect clip;

    /// What the texture held when the call was made.
    int32_t textureId;
    uint32_t textureVersion;
    uint32_t flags;
    uint32_t unused = 0;
};

/// What a run of pixels reads of a brush's texture from one texture coordinate to another, as a triangle's span reads
/// it. Without `quick`, each pixel is worked out on its own: the quicker ways have to come to the same.
void ReadRun(const Brush& brush, std::span<Pixel> run, const Vector2& first, const Vector2& last, bool quick = true);

}  // namespace detail

/// A rectangle of pixels: columns from `left` up to but not including `right`, and rows counted from the bottom, from
/// `from` up to but not including `to`.
struct PixelRegion {
    int left = 0;
    int right = Bitmap::kLargestSide;
    int from = 0;
    int to = Bitmap::kLargestSide;

    bool IsEmpty() const { return left >= right || from >= to; }
};

/// What a painter would have done, kept to be done later: so a picture can be compared with the last one before it is
/// painted, and only where it differs.
class Recording {
public:
    /// Forgets what it holds, for a bitmap of that size.
    void Restart(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsEmpty() const { return m_Calls.empty(); }

    /// Whether it starts by filling the whole bitmap, so that nothing that was there before shows.
    bool IsOpaque() const { return !m_Calls.empty() && (m_Calls.front().flags & detail::PaintCall::kClear); }

    /// Whether a call reads that texture.
    bool Reads(const Texture& texture) const;

    /// Does it all to that region of a bitmap of its size, and answers how many pixels it painted. `opaque` leaves
    /// every pixel's alpha at its highest. Each pixel of the region comes out as it would if the whole were painted.
    size_t PaintOnto(Bitmap& target, bool opaque = false, PixelRegion region = {}) const;

    /// A region outside which it paints what the other one paints, a recording for the same bitmap. An empty one when
    /// they are equal.
    PixelRegion RegionDifferentFrom(const Recording& other) const;

    /// The same size and the same calls, with the same textures holding the same pictures.
    bool operator==(const Recording& other) const;

private:
    friend class Painter;

    std::vector<detail::PaintCall> m_Calls;
    int m_Width = 0;
    int m_Height = 0;
};

/// Draws triangles onto a bitmap, each over those before it, whichever way round they face. Triangles that share an
/// edge leave no gap and touch no pixel twice. One with a corner that is not finite is left out.
class Painter {
public:
    explicit Painter(Bitmap& target) : m_Target(&target), m_Width(target.Width()), m_Height(target.Height()) {}

    /// One that adds what it would paint to the recording, for a bitmap of the recording's size.
    explicit Painter(Recording& recording)
        : m_Recording(&recording), m_Width(recording.Width()), m_Height(recording.Height()) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// How many pixels it has painted so far; none while it records.
    size_t PaintedPixels() const { return m_Painted; }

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
    void Put(const std::array<detail::Corner, 3>& corners, const Brush& brush);

    Bitmap* m_Target = nullptr;
    Recording* m_Recording = nullptr;
    int m_Width;
    int m_Height;
    std::optional<Rect> m_Clip;
    size_t m_Painted = 0;
};

}  // namespace adit::engine
