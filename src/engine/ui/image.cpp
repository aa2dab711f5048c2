/*
 * Draws sprites and textures into a canvas rectangle by handing the pen boxes and triangles whose
 * corners pair a position with a texel. Positions count upwards from the bottom left and texels
 * downwards from the top, so the code flips y wherever it pairs them. Image::Draw fetches the
 * sprite's picture, rejects what cannot be drawn, then branches by image type; simple and filled
 * images share a Stretch, while sliced ones compute their own grid.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/pen.h"

namespace adit::engine {
namespace {

/// A sprite's region laid over an area. A point of both is given as a fraction, from the bottom left.
struct Stretch {
    Rect area;
    Rect region;

    // The share (0, 0) gives the area's bottom left and the region's left edge at its largest y,
    // which is the picture's bottom row.
    Pen::Point At(Vector2 share) const {
        return {area.Min() + area.Size() * share, region.Min() + region.Size() * Vector2(share.x, 1 - share.y)};
    }
};

// The largest rectangle of that shape inside the area, centred. A 50 by 50 shape in a 200 by 100
// area is scaled by min(4, 2) = 2 to 100 by 100, leaving 50 free on either side. Neither side of
// the shape may be zero.
Rect FittedInto(const Rect& area, Vector2 shape) {
    const Vector2 size = shape * std::min(area.width / shape.x, area.height / shape.y);
    const Vector2 corner = area.Center() - size / 2.f;
    return {corner.x, corner.y, size.x, size.y};
}

// Cuts area and region at the borders into three columns and three rows. The border holds left,
// bottom, right and top in x, y, z and w.
void DrawSliced(Pen& pen, const Sprite::Picture& picture) {
    const Rect& area = pen.Area();
    const Vector2 before(picture.border.x, picture.border.y);
    const Vector2 after(picture.border.z, picture.border.w);

    // In a rectangle too small for them the borders shrink together.
    Vector2 scale(1);
    // Each axis shrinks by itself. Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20
    // each, which leaves the middle column empty. The texels stay unscaled, so the whole border
    // art is squeezed in and not cropped.
    for (const Axis axis : {kAxisX, kAxisY})
        if ((before + after)[axis] > area.Size()[axis]) scale[axis] = area.Size()[axis] / (before + after)[axis];

    const Rect& region = picture.region;
    const Vector2 positions[] = {area.Min(), area.Min() + before * scale, area.Max() - after * scale, area.Max()};
    const Vector2 texels[] = {{region.x, region.Max().y},
                              {region.x + before.x, region.Max().y - before.y},
                              {region.Max().x - after.x, region.y + after.y},
                              {region.Max().x, region.y}};
    const auto corner = [&](int column, int row) {
        return Pen::Point{{positions[column].x, positions[row].y}, {texels[column].x, texels[row].y}};
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) pen.Box(corner(column, row), corner(column + 1, row + 1));
}

// Draws a fan of triangles around the centre, starting at the top; a direction of 1 turns right
// and -1 left.
void DrawSector(Pen& pen, const Stretch& stretch, float amount, float direction) {
    const auto onEdge = [&](float turns) {
        const Vector2 heading(std::sin(turns * 2 * kPi) * direction, std::cos(turns * 2 * kPi));
        // Dividing by the larger component pushes the heading out to the square's edge. An eighth
        // of a turn has two equal components and gives (1, 1), the top right corner.
        return stretch.At(0.5f + heading / (2 * std::max(std::abs(heading.x), std::abs(heading.y))));
    };

    // No eighth of a turn goes round a corner.
    for (int eighth = 0; eighth < 8; ++eighth)
        if (const float from = static_cast<float>(eighth) / 8; from < amount)
            pen.Triangle(stretch.At({0.5f, 0.5f}), onEdge(from), onEdge(std::min(from + 0.125f, amount)));
}

// The same shares cut both area and region, so the sprite is uncovered and not squeezed: FromRight
// at 0.25 shows its right quarter in the right quarter of the area.
void DrawFilled(Pen& pen, const Stretch& stretch, FillMethod method, float amount) {
    const auto box = [&](Vector2 min, Vector2 max) { pen.Box(stretch.At(min), stretch.At(max)); };
    switch (method) {
        case FillMethod::FromLeft: return box({0, 0}, {amount, 1});
        case FillMethod::FromRight: return box({1 - amount, 0}, {1, 1});
        case FillMethod::FromBottom: return box({0, 0}, {1, amount});
        case FillMethod::FromTop: return box({0, 1 - amount}, {1, 1});
        case FillMethod::Clockwise: return DrawSector(pen, stretch, amount, 1);
        case FillMethod::Anticlockwise: return DrawSector(pen, stretch, amount, -1);
    }
}

}  // namespace

void Graphic::Describe(Fields& fields) {
    fields("color", color)("material", material)("raycastTarget", raycastTarget);
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    // The stored amount is passed as it is; FillAmount clamps it on reading.
    fields("sprite", m_Sprite)("imageType", type)("fillMethod", fillMethod)("fillAmount", m_FillAmount);
    fields("preserveAspect", preserveAspect);
}

void Image::SetSprite(const Handle<Sprite>& sprite) {
    SceneRevision::Assign(m_Sprite, sprite);
    MarkLayoutDirty();
    // A disabled image leaves the binding to OnEnable.
    if (m_Sprite && IsActiveAndEnabled()) m_Sprite->Bind();
}

void Image::OnEnable() {
    Graphic::OnEnable();
    if (m_Sprite) m_Sprite->Bind();
}

void Image::SetNativeSize() {
    if (!m_Sprite) return;
    m_Sprite->Bind();
    if (const Sprite::Picture picture = m_Sprite->GetPicture(); picture.texture)
        GetRect().SetSize(picture.region.Size());
}

LayoutInput Image::GetLayoutInput(Axis axis) {
    if (!m_Sprite) return {};
    const Sprite::Picture picture = m_Sprite->GetPicture();
    // Index axis + 2 is the opposite border: 0 and 2 are left and right, 1 and 3 bottom and top.
    // Borders of 8 and 8 ask for a width of 16, whatever the sprite's size.
    const float borders = picture.border[axis] + picture.border[axis + 2];
    return {.preferred = type == ImageType::Sliced ? borders : picture.region.Size()[axis]};
}

void Image::Draw(Pen& pen) {
    const Sprite::Picture picture = m_Sprite ? m_Sprite->GetPicture() : Sprite::Picture();
    // A sprite that has no texture draws nothing, whereas no sprite at all goes on with a null
    // texture and gives a plain box.
    if ((m_Sprite && !picture.texture) || pen.Area().width <= 0 || pen.Area().height <= 0) return;

    pen.Use(picture.texture);
    if (type == ImageType::Sliced) return DrawSliced(pen, picture);
    // Without a texture there is no shape to preserve.
    const bool fitted = preserveAspect && picture.texture;
    const Stretch stretch{fitted ? FittedInto(pen.Area(), picture.region.Size()) : pen.Area(), picture.region};
    if (type == ImageType::Filled) return DrawFilled(pen, stretch, fillMethod, FillAmount());
    pen.Box(stretch.At({0, 0}), stretch.At({1, 1}));
}

void TextureImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("texture", texture);
}

void TextureImage::Draw(Pen& pen) {
    if (!texture) return;
    pen.Use(texture.Get());
    // The bottom left corner takes the texel at the full height, as texel rows count from the top.
    pen.Box({pen.Area().Min(), {0, texture->Height()}}, {pen.Area().Max(), {texture->Width(), 0}});
}

}  // namespace adit::engine
