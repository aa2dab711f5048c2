#pragma once

#include "base/enum_names.h"
#include "base/statics.h"
#include "engine/render/material.h"

namespace adit::engine {

// Everything here keeps its state for whoever reads it back. None of it is drawn.

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

constexpr auto EnumNames(FogMode) {
    return base::Names<FogMode>({{"Linear", FogMode::Linear},
                                 {"Exponential", FogMode::Exponential},
                                 {"ExponentialSquared", FogMode::ExponentialSquared}});
}

/// The air and the light of the world.
struct RenderSettings {
    static RenderSettings& Instance() { return base::Static<RenderSettings>(); }

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    Handle<Material> skybox;
    float haloStrength = 0.5f;
    float flareStrength = 1;
    float flareFadeSpeed = 3;
};

/// Light that was sampled beforehand at points of a scene.
class LightProbes final : public Object {};

/// Light that was painted beforehand into textures. Each renderer names its own by `lightmapIndex`.
struct Lightmaps {
    enum class Mode { NonDirectional, Directional };

    struct Entry {
        Handle<Texture> color;
        Handle<Texture> direction;
    };

    static Lightmaps& Instance() { return base::Static<Lightmaps>(); }

    std::vector<Entry> entries;
    Mode mode = Mode::Directional;
    Handle<LightProbes> probes;
};

constexpr auto EnumNames(Lightmaps::Mode) {
    using enum Lightmaps::Mode;
    return base::Names<Lightmaps::Mode>({{"NonDirectional", NonDirectional}, {"Directional", Directional}});
}

}  // namespace adit::engine
