/*
 * Builds a child object once in OnStart(), with one renderer for each mesh filter of the owner,
 * and then moves the texture offset of those renderers in OnFrame(). The list overlayRenders links
 * the two steps.
 */
#include "game/render/mesh_overlay.h"

#include "engine/fields.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace adit::game {
namespace {

// What goes beyond an end is dropped, not carried over: 1.02 becomes 0 and -0.01 becomes 1, while
// 1 itself stays.
float Wrapped(float offset) {
    return offset > 1 ? 0 : offset < 0 ? 1 : offset;
}

}  // namespace

void MeshOverlay::Describe(engine::Fields& fields) {
    fields("overlayMaterial", overlayMaterial)("scrollUVSpeed", scrollUVSpeed)("meshScaleOffest", meshScaleOffest);
}

void MeshOverlay::OnStart() {
    overlayObject = engine::SceneObject::Create(Name() + "(Overlay)");
    overlayObject->SetLayer(Owner().Layer());
    overlayObject->GetTransform().SetParent(GetTransform(), false);
    // A component of 20 gives 20 * 0.001 + 1 = 1.02 times the size, and 0 keeps it.
    overlayObject->GetTransform().SetLocalScale(meshScaleOffest * 0.001f + 1.f);

    for (const engine::Handle<engine::MeshFilter>& filter : Owner().GetComponents<engine::MeshFilter>()) {
        overlayObject->AddComponent<engine::MeshFilter>()->SetSharedMesh(filter->SharedMesh());
        const engine::Handle<engine::MeshRenderer> renderer = overlayObject->AddComponent<engine::MeshRenderer>();
        renderer->castShadows = renderer->receiveShadows = false;
        renderer->SetSharedMaterial(overlayMaterial);
        overlayRenders.push_back(renderer);
    }
}

void MeshOverlay::OnFrame() {
    for (const engine::Handle<engine::MeshRenderer>& renderer : overlayRenders) {
        // A renderer may be gone by now or have no material, as when overlayMaterial is unset.
        if (!renderer || !renderer->DrawnMaterial()) continue;
        engine::Vector2& offset = renderer->OwnMaterial().main.offset;
        offset += scrollUVSpeed * engine::Time::Delta();
        offset = {Wrapped(offset.x), Wrapped(offset.y)};
    }
}

}  // namespace adit::game
