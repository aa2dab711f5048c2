#pragma once

#include <algorithm>

#include "engine/object.h"
#include "engine/render/bitmap.h"
#include "engine/scene_revision.h"

namespace adit::engine {

/// A picture to draw with: a ".png" file, or `Create<Texture>(bitmap)`. Texture coordinates run from (0, 0) at its
/// bottom left to (1, 1).
class Texture : public Object {
public:
    explicit Texture(Bitmap bitmap) : m_Bitmap(std::move(bitmap)) {}

    virtual int Width() const { return m_Bitmap.Width(); }
    virtual int Height() const { return m_Bitmap.Height(); }

    const Bitmap& GetBitmap() const { return m_Bitmap; }

    /// Changes whenever its picture may have: for a render texture, each time something is drawn into it.
    uint32_t ContentVersion() const { return m_Version; }

    /// Whether neighbouring pixels are blended where it is stretched. A change counts as a change of the scene.
    bool Smooth() const { return m_Smooth; }
    void SetSmooth(bool smooth) { SceneRevision::Assign(m_Smooth, smooth); }

protected:
    Bitmap m_Bitmap;
    uint32_t m_Version = 0;
    bool m_Smooth = true;
};

/// A texture that cameras and copies draw into. Until they do it is one transparent pixel, and takes no memory.
class RenderTexture final : public Texture {
public:
    /// One that was released before, if there is one of that size, with whatever it last held.
    static Handle<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const Handle<RenderTexture>& texture);

    RenderTexture() : RenderTexture(256, 256) {}
    RenderTexture(int width, int height, int depthBits = 0);

    int Width() const override { return std::clamp(m_Width, 1, Bitmap::kLargestSide); }
    int Height() const override { return std::clamp(m_Height, 1, Bitmap::kLargestSide); }

    /// Only kept: cameras draw far to near and need no depth buffer.
    int DepthBits() const { return m_DepthBits; }

    /// Its picture at full size, to draw on.
    Bitmap& Surface();

    void Describe(Fields& fields) override;

private:
    int m_Width;
    int m_Height;
    int m_DepthBits;
};

}  // namespace adit::engine
