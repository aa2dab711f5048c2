#pragma once

#include "engine/render/renderer.h"

namespace adit::game {

/// Lays a slightly larger copy of its object's mesh over it, in a material whose texture scrolls.
class MeshOverlay final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Handle<engine::Material> overlayMaterial;

    /// In whole textures a second.
    engine::Vector2 scrollUVSpeed{0.3f, 0.3f};

    /// How much larger the copy is, in thousandths.
    engine::Vector3 meshScaleOffest;

    engine::Handle<engine::SceneObject> overlayObject;
    std::vector<engine::Handle<engine::MeshRenderer>> overlayRenders;

private:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace adit::game
