/*
 * Puts a scene's stored lighting into the engine's shared settings. MapSetting overwrites the
 * render settings as a whole. MonoLightSetting fills the lightmap list and then has the
 * SceneLightMapInfo on the same object, if there is one, point the renderers at their entries.
 */
#include "game/render/scene_lighting.h"

#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::game {

void MapSetting::Describe(engine::Fields& fields) {
    fields("Fog", settings.fog)("FogColor", settings.fogColor)("Fogmode", settings.fogMode);
    fields("FogDensity", settings.fogDensity);
    fields("LinearFogStart", settings.fogStartDistance)("LinearFogEnd", settings.fogEndDistance);
    fields("AmbientLight", settings.ambientLight)("SkyboxMaterial", settings.skybox);
    fields("HaloStrength", settings.haloStrength);
    fields("FlareStrength", settings.flareStrength)("FlareFadeSpeed", settings.flareFadeSpeed);
    fields("IsEditor", IsEditor);
}

void MapSetting::OnFrame() {
    // The whole set is written again, so edits to the fields take effect, and changes made to the
    // shared settings elsewhere are lost.
    if (IsEditor) OnStart();
}

void MonoLightSetting::Describe(engine::Fields& fields) {
    fields("lightFar", lightFar)("lightFars", lightFars)("lightNear", lightNear)("lightProbes", lightProbes);
}

void MonoLightSetting::OnCreate() {
    // With no far maps the present lightmaps stay, and no renderer is touched.
    if (lightFars.empty()) return;
    engine::Lightmaps& lightmaps = engine::Lightmaps::Instance();
    // The assignment discards earlier entries, so the new ones count from 0 in the order of
    // lightFars.
    lightmaps = {.mode = engine::Lightmaps::Mode::NonDirectional, .probes = lightProbes};
    for (const engine::Handle<engine::Texture>& far : lightFars) lightmaps.entries.push_back({far, lightNear});
    if (const auto saved = Owner().GetComponent<SceneLightMapInfo>()) saved->InitMapRenderUV();
}

void SaveLightMapInfo::Describe(engine::Fields& fields) {
    fields("TheRenderer", TheRenderer)("lightMapIndex", lightMapIndex)("LightMapScaleOffset", LightMapScaleOffset);
}

void SceneLightMapInfo::InitMapRenderUV() {
    for (const SaveLightMapInfo& saved : m_LightMapInfo) {
        if (!saved.TheRenderer) continue;
        saved.TheRenderer->lightmapIndex = saved.lightMapIndex;
        saved.TheRenderer->lightmapScaleOffset = saved.LightMapScaleOffset;
    }
}

void SceneLightMapInfo::Describe(engine::Fields& fields) {
    fields("m_LightMapInfo", m_LightMapInfo)("isBuildLightMap", isBuildLightMap);
}

}  // namespace adit::game
