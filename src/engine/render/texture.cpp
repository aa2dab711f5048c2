/*
 * Lends out render textures and gives them memory only when something is about to draw into them.
 * Released textures wait in one shared list of spares, from which GetTemporary takes a fitting one
 * before it creates another. Surface is the way to the pixels for drawing, and each call counts as
 * a change of the picture and of the scene.
 */
#include "engine/render/texture.h"

#include "base/lookup.h"
#include "base/statics.h"
#include "engine/fields.h"
#include "engine/scene_revision.h"

namespace adit::engine {
namespace {

constexpr size_t kMostSpareTextures = 4;

struct SpareTextures : std::vector<Handle<RenderTexture>> {};

}  // namespace

Handle<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    SpareTextures& spares = base::Static<SpareTextures>();
    const auto fitting = std::find_if(spares.begin(), spares.end(), [&](const Handle<RenderTexture>& spare) {
        return spare && spare->m_Width == width && spare->m_Height == height && spare->m_DepthBits == depthBits;
    });
    if (fitting == spares.end()) return Create<RenderTexture>(width, height, depthBits);
    Handle<RenderTexture> texture = *fitting;
    // A texture on loan must leave the list, or the next caller would get it too.
    spares.erase(fitting);
    return texture;
}

void RenderTexture::ReleaseTemporary(const Handle<RenderTexture>& texture) {
    SpareTextures& spares = base::Static<SpareTextures>();
    // Releasing a texture twice must not list it twice, since two callers could then be lent the
    // same one.
    if (!texture || base::Contains(spares, texture)) return;
    spares.push_back(texture);
    if (spares.size() <= kMostSpareTextures) return;
    // The fifth spare pushes out the one that was released longest ago.
    DestroyImmediate(spares.front());
    spares.erase(spares.begin());
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(Bitmap()), m_Width(width), m_Height(height), m_DepthBits(depthBits) {
    Bitmap::CheckSize(width, height);
}

Bitmap& RenderTexture::Surface() {
    // The version moves on before the caller draws, so call this for each round of drawing and do
    // not keep the reference for later ones.
    ++m_Version;
    SceneRevision::Advance();
    if (m_Bitmap.Width() != Width() || m_Bitmap.Height() != Height()) m_Bitmap = Bitmap(Width(), Height());
    return m_Bitmap;
}

void RenderTexture::Describe(Fields& fields) {
    fields("width", m_Width)("height", m_Height)("depthBits", m_DepthBits)("smooth", m_Smooth);
}

}  // namespace adit::engine
