/*
 * Holds the colours, mask and measures of a grid as public values with defaults, and hands them to
 * the engine's field description.
 */
#pragma once

#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::game {

/// The measures of a grid, for the editor. It draws nothing.
class DrawDebugLine final : public engine::Component {
public:
    void DrawBGLine() {}

    // The keys are literals of their own, so renaming a member leaves its key as it was.
    void Describe(engine::Fields& fields) override {
        fields("sideColor", sideColor)("insideColor", insideColor)("mask", mask);
        fields("width", width)("depth", depth)("y", y)("xNum", xNum)("zNum", zNum);
    }

    engine::Color sideColor{1, 0, 0, 1};
    engine::Color insideColor{0, 1, 0, 1};
    engine::Handle<engine::SceneObject> mask;
    float width = 0.5f;
    float depth = 0.5f;
    int32_t y = 4;
    int32_t xNum = 10;
    int32_t zNum = 10;
};

}  // namespace adit::game
