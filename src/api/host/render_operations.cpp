#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/log.h"
#include "engine/render/clipboard.h"
#include "engine/render/renderer.h"
#include "lua/export.h"
#include "script/util.h"

namespace adit::api {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Transform;
using Ids = std::vector<int32_t>;

bool SceneObjectIsNull(const Handle<SceneObject>& object) {
    return !object;
}

void SetMaterialColor(const Handle<SceneObject>& object, float r, float g, float b, float a) {
    if (!object) return;
    const auto renderer = object->GetComponent<engine::MeshRenderer>();
    if (!renderer) return base::Log::Error("MeshRenderer is null, obj={}", object->Name());
    renderer->OwnMaterial().color = {r, g, b, a};
}

void SetAIHeroColor(const Handle<SceneObject>& object, const std::vector<engine::Color>& colors) {
    const auto renderer = object ? object->GetComponentInChildren<engine::SkinnedMeshRenderer>() : nullptr;
    if (!renderer) return;
    for (size_t i = 0; i < colors.size(); ++i)
        renderer->propertyBlock.SetColor(fmt::format("_ChangeColor{}", i), colors[i]);
}

void SetParticleRendererLayer(const Handle<Transform>& transform, std::string_view layerName) {
    if (!transform) return;
    for (const auto& renderer : transform->Owner().GetComponentsInChildren<engine::ParticleRenderer>())
        renderer->SetSortingLayerName(layerName);
}

Ids IdsOf(const lua::ScriptTable& table) {
    Ids ids;
    for (const lua::ScriptValue& value : table.ToArray()) ids.push_back(script::Util::Int(value));
    return ids;
}

/// Moves the buildings of those ids, inactive, under the target, which shows them as one mesh from then on.
void Merge(SceneObject& target, const Ids& ids, SceneObject& buildings, bool unlocked) {
    std::vector<engine::Mesh::Piece> pieces;
    for (const int32_t id : ids) {
        const Handle<Transform> building = buildings.GetTransform().Find(std::to_string(id));
        if (!building) continue;
        pieces.push_back(
            {building->Owner().GetComponent<engine::MeshFilter>()->SharedMesh(), building->LocalToWorld()});
        building->Owner().SetActive(false);
        building->SetParent(target.GetTransform());
    }
    target.GetComponent<engine::MeshFilter>()->NewMesh().Combine(pieces);
    if (unlocked) SetMaterialColor(target, 255, 255, 255, 0);
    target.SetActive(true);
}

void CombineMesh(const Handle<SceneObject>& buildings, const lua::ScriptTable& allIdTable,
                 const lua::ScriptTable& unlockIdTable) {
    if (!allIdTable || !unlockIdTable) return;
    Ids all = IdsOf(allIdTable);
    const Ids unlocked = IdsOf(unlockIdTable);

    const Handle<Transform> mask = buildings->GetTransform().Find("mask");
    if (!mask) throw base::Error("\"{}\" has no child \"mask\"", buildings->Name());
    const Handle<SceneObject> lockMask = mask->Owner().Instantiate();
    const Handle<SceneObject> unlockMask = mask->Owner().Instantiate();
    lockMask->SetName("lock_mask");
    unlockMask->SetName("unlock_mask");

    if (unlocked.empty()) {
        unlockMask->SetActive(false);
        Merge(*lockMask, all, *buildings, false);
    } else if (unlocked.size() == all.size()) {
        lockMask->SetActive(false);
        Merge(*unlockMask, all, *buildings, true);
    } else {
        Merge(*unlockMask, unlocked, *buildings, true);
        std::erase_if(all,
                      [&](int32_t id) { return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end(); });
        Merge(*lockMask, all, *buildings, false);
    }
}

}  // namespace

void ExportRenderOperations() {
    lua::Scope::Extend<LuaToGameInterface>()
        .Forward<&SceneObjectIsNull>("SceneObjectIsNull")
        .Forward<&SetMaterialColor>("SetMaterialColor")
        .Forward<&SetAIHeroColor>("SetAIHeroColor")
        .Forward<&CombineMesh>("CombineMesh")
        .Forward<&engine::SortingLayers::NameToId>("GetLayerIDByName")
        .Forward<&SetParticleRendererLayer>("SetParticleRendererLayer")
        .Forward<&engine::Clipboard::SetText>("SetSystemCopyBuffer")
        .Forward<&engine::Clipboard::Text>("GetSystemCopyBuffer");
}

}  // namespace adit::api
