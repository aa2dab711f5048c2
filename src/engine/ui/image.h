#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace adit::engine {

enum class ImageType {
    Simple,

    /// The sprite's border keeps its size, and the rest stretches.
    Sliced,

    /// Only a share is shown.
    Filled,
};

constexpr auto EnumNames(ImageType) {
    using enum ImageType;
    return base::Names<ImageType>({{"Simple", Simple}, {"Sliced", Sliced}, {"Filled", Filled}});
}

/// Where a filled image starts. The round ones start at the top.
enum class FillMethod { FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise };

constexpr auto EnumNames(FillMethod) {
    using enum FillMethod;
    return base::Names<FillMethod>({{"FromLeft", FromLeft},
                                    {"FromRight", FromRight},
                                    {"FromBottom", FromBottom},
                                    {"FromTop", FromTop},
                                    {"Clockwise", Clockwise},
                                    {"Anticlockwise", Anticlockwise}});
}

/// Fills its rectangle with a sprite, or without one with its colour. A pixel of the sprite is a unit of the canvas.
class Image final : public Graphic {
public:
    void Describe(Fields& fields) override;

    const Handle<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(const Handle<Sprite>& sprite);

    float FillAmount() const { return Clamp01(m_FillAmount); }
    void SetFillAmount(float amount) { SceneRevision::Assign(m_FillAmount, amount); }

    /// Gives the rectangle the sprite's size.
    void SetNativeSize();

    void Draw(Pen& pen) override;

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::FromLeft;

    /// For all but a sliced image: the sprite is fitted into the rectangle without being distorted.
    bool preserveAspect = false;

protected:
    void OnEnable() override;

private:
    LayoutInput GetLayoutInput(Axis axis) override;

    Handle<Sprite> m_Sprite;
    float m_FillAmount = 1;
};

/// Fills its rectangle with a whole texture, such as one that a camera draws into.
class TextureImage final : public Graphic {
public:
    void Describe(Fields& fields) override;
    void Draw(Pen& pen) override;

    Handle<Texture> texture;
};

}  // namespace adit::engine
