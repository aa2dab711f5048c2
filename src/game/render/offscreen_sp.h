#pragma once

#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace adit::game {

/// Takes over the picture of its object's camera: the scene is drawn off screen and copied through a blend material,
/// which can darken or brighten it, and the special effects are drawn on top of that, untouched by the material.
class OffscreenSP final : public engine::Component {
public:
    /// Each is an error while its material is missing.
    void SetLuminance(float luminance) { blendMat->SetFloat(kLuminance, luminance); }
    void SetWhiteLuminance(float luminance) { blendMatWhite->SetFloat(kLuminance, luminance); }

    void SetMotionBlur(bool) {}
    void SetMotionBlurStrength(float) {}

    void Describe(engine::Fields& fields) override;

    /// The layers of the special effects.
    engine::LayerMask cullMask;

    /// How many times smaller than the screen the finished picture is drawn. Less than 1 counts as 1.
    int downSampleFactor = 1;

    bool blackBackGround = true;
    bool whiteBackGround = false;
    engine::Handle<engine::Shader> blendShader;
    engine::Handle<engine::Shader> blendShaderWhite;

    /// Made from the shaders at the first frame.
    engine::Handle<engine::Material> blendMat;
    engine::Handle<engine::Material> blendMatWhite;

private:
    static constexpr std::string_view kLuminance = "_Luminance";

    void OnStart() override;
    void OnDestroy() override;

    engine::Handle<engine::Camera> AddChildCamera(std::string name);
    const engine::Material* BlendMaterial() const;
    void Composite();

    engine::Handle<engine::Camera> m_Camera;
    engine::Handle<engine::Camera> m_PreCamera;
    engine::Handle<engine::Camera> m_MidCamera;
    engine::Handle<engine::Camera> m_SpCamera;
    engine::Handle<engine::RenderTexture> m_PreTexture;
    engine::Handle<engine::RenderTexture> m_MidTexture;
};

}  // namespace adit::game
