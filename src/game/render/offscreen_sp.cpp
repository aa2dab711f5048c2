/*
 * Builds the camera's picture out of several renders. OnStart() empties the mask of the owner's
 * camera and adds disabled child cameras, which are drawn by explicit Render() calls. The end of
 * the owner camera's own render triggers Composite(), which draws the scene to a texture, copies
 * it through BlendMaterial() into a second one, adds the effects there and copies the result to
 * the owner camera's target.
 */
#include "game/render/offscreen_sp.h"

#include "engine/fields.h"
#include "engine/render/display.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace adit::game {

using engine::Camera;
using engine::Handle;
using engine::LayerMask;
using engine::RenderTexture;

namespace {

constexpr int kDepthBits = 16;

Handle<RenderTexture> ScreenTexture(int divisor, int depthBits) {
    const engine::Screen& screen = engine::Screen::Instance();
    // A side is divided but does not fall below 1 pixel: 1080 with a divisor of 4 gives 270, and a
    // divisor of 0 counts as 1.
    const auto side = [&](int pixels) { return std::max(pixels / std::max(divisor, 1), 1); };
    return RenderTexture::GetTemporary(side(screen.Width()), side(screen.Height()), depthBits);
}

/// The screen's size can change, and the scene must keep the same shape as the effects that are drawn on it.
void RenderAtScreenSize(Camera& camera, Handle<RenderTexture>& texture, int depthBits) {
    // The caller's handle is replaced along with the texture, so it names the one now in use.
    RenderTexture::ReleaseTemporary(texture);
    camera.targetTexture = texture = ScreenTexture(1, depthBits);
    camera.Render();
}

}  // namespace

void OffscreenSP::Describe(engine::Fields& fields) {
    fields("cullMask", cullMask)("downSampleFactor", downSampleFactor);
    fields("blendShader", blendShader)("blackBackGround", blackBackGround);
    fields("blendShaderWhite", blendShaderWhite)("whiteBackGround", whiteBackGround);
}

void OffscreenSP::OnStart() {
    if (blendShader) blendMat = engine::Create<engine::Material>(blendShader);
    if (blendShaderWhite) blendMatWhite = engine::Create<engine::Material>(blendShaderWhite);
    m_Camera = Owner().GetComponent<Camera>();
    // The child cameras copy this empty mask as well, so each needs its own set afterwards.
    m_Camera->cullingMask = {};

    m_PreCamera = AddChildCamera("PreCamera");
    m_PreCamera->depth = -2;
    m_PreCamera->cullingMask = ~(LayerMask::Of("SpecialEffect") | LayerMask::Of("UI"));
    m_PreCamera->targetTexture = m_PreTexture = ScreenTexture(1, kDepthBits);

    m_MidCamera = AddChildCamera("MidCamera");
    m_MidCamera->clearFlags = engine::ClearFlags::SolidColor;
    m_MidCamera->cullingMask = LayerMask::Of("Terrain");
    m_MidCamera->targetTexture = m_MidTexture = ScreenTexture(1, 0);

    m_SpCamera = AddChildCamera("SPCamera");
    Keep(m_Camera->Rendered.Subscribe([this] {
        if (IsActiveAndEnabled()) Invoke([this] { Composite(); });
    }));
}

void OffscreenSP::OnDestroy() {
    for (const Handle<Camera>& camera : {m_PreCamera, m_SpCamera})
        if (camera) engine::DestroyImmediate(camera->Owner());
    engine::DestroyImmediate(blendMat);
    engine::DestroyImmediate(blendMatWhite);
    RenderTexture::ReleaseTemporary(m_PreTexture);
    RenderTexture::ReleaseTemporary(m_MidTexture);
}

Handle<Camera> OffscreenSP::AddChildCamera(std::string name) {
    const Handle<engine::SceneObject> child = engine::SceneObject::Create(std::move(name));
    child->GetTransform().SetParent(GetTransform(), false);
    Handle<Camera> camera = child->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->CopyFrom(*m_Camera);
    return camera;
}

const engine::Material* OffscreenSP::BlendMaterial() const {
    // Black comes first when both flags are set. Without blendMat the choice falls to white, and
    // with whiteBackGround off the result is null.
    if (blendMat && blackBackGround) return blendMat.Get();
    return whiteBackGround ? blendMatWhite.Get() : nullptr;
}

void OffscreenSP::Composite() {
    RenderAtScreenSize(*m_MidCamera, m_MidTexture, 0);
    RenderAtScreenSize(*m_PreCamera, m_PreTexture, kDepthBits);

    Camera& effects = *m_SpCamera;
    // Copied in each run so that the effects camera follows changes to the owner's camera. The
    // settings below must come after it, or the copy could overwrite them.
    effects.CopyFrom(*m_Camera);
    // Only depth is cleared, since the scene's colours are already in the texture by the time this
    // camera renders. The scene therefore hides no effects, unless its layers are in cullMask.
    effects.clearFlags = engine::ClearFlags::Depth;
    effects.backgroundColor = {};
    effects.cullingMask = cullMask;
    effects.useOcclusionCulling = false;
    effects.depth = 0;

    engine::Display& display = engine::Display::Instance();
    const Handle<RenderTexture> particleRT = effects.targetTexture = ScreenTexture(downSampleFactor, kDepthBits);
    display.Copy(*m_PreTexture, particleRT, BlendMaterial());
    effects.Render();
    display.Copy(*particleRT, m_Camera->targetTexture);
    RenderTexture::ReleaseTemporary(particleRT);
}

}  // namespace adit::game
