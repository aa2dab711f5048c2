#pragma once

#include "engine/render/lighting.h"
#include "engine/render/renderer.h"

namespace adit::game {

/// The render settings of its scene. They are applied at the first frame, and in every frame while `IsEditor` is set.
class MapSetting final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::RenderSettings settings;
    bool IsEditor = false;

private:
    void OnStart() override { engine::RenderSettings::Instance() = settings; }
    void OnFrame() override;
};

/// Installs the lightmaps of its scene when it is created.
class MonoLightSetting final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Handle<engine::Texture> lightFar;
    std::vector<engine::Handle<engine::Texture>> lightFars;
    engine::Handle<engine::Texture> lightNear;
    engine::Handle<engine::LightProbes> lightProbes;

private:
    void OnCreate() override;
};

/// Where in the lightmaps one renderer finds its light.
struct SaveLightMapInfo {
    engine::Handle<engine::Renderer> TheRenderer;
    int lightMapIndex = 0;
    engine::Vector4 LightMapScaleOffset;

    void Describe(engine::Fields& fields);
};

class SceneLightMapInfo final : public engine::Component {
public:
    /// Gives each renderer that still exists its saved place in the lightmaps.
    void InitMapRenderUV();

    void Describe(engine::Fields& fields) override;

    std::vector<SaveLightMapInfo> m_LightMapInfo;
    bool isBuildLightMap = false;
};

}  // namespace adit::game
