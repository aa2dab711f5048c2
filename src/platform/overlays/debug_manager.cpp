/*
 * Draws debugging markers from engine primitives. Posts stay in m_posObjList until they are
 * cleared or replaced, whereas spheres and rectangles are handed to a delayed destroy and are not
 * tracked.
 */
#include "platform/overlays/debug_manager.h"

#include "core/singleton_component.h"
#include "engine/render/mesh.h"

namespace adit::platform {

using engine::Handle;
using engine::PrimitiveType;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The marker is given its lifetime on creation, so callers have nothing to clean up.
void ShowBriefly(PrimitiveType shape, const Vector3& position, const engine::Quaternion& rotation,
                 const Vector3& scale) {
    constexpr float kSeconds = 2;
    const Handle<SceneObject> marker = engine::CreatePrimitive(shape);
    marker->GetTransform().SetLocalPosition(position);
    marker->GetTransform().SetLocalRotation(rotation);
    marker->GetTransform().SetLocalScale(scale);
    engine::Destroy(marker, kSeconds);
}

}  // namespace

DebugManager& DebugManager::GetInstace() {
    // A reference to the slot, so the assignment below stores the new component for later calls.
    Handle<DebugManager>& instance = core::InstanceSlot<DebugManager>();
    if (!instance) instance = SceneObject::Find("AppMain")->AddComponent<DebugManager>();
    return *instance;
}

void DebugManager::ShowPostionList(std::span<const Vector3> positions) {
    if (!isDebug) return;
    clearPostionList();
    // The template is made once and reused for the posts of later calls.
    if (!m_posObj) m_posObj = engine::CreatePrimitive(PrimitiveType::Cube)->Instantiate();
    for (const Vector3& position : positions) {
        engine::Transform& post = m_posObjList.emplace_back(m_posObj->Instantiate())->GetTransform();
        post.SetLocalPosition(position);
        post.SetLocalScale({0.1f, 0.8f, 0.1f});
    }
}

// Does not look at isDebug, so posts can still be removed after the flag is switched off.
void DebugManager::clearPostionList() {
    // The member is emptied before the first post is destroyed, so it no longer holds handles to
    // objects on their way out.
    for (const Handle<SceneObject>& post : std::exchange(m_posObjList, {})) engine::Destroy(post);
}

void DebugManager::clearPostion(std::span<const Vector3> positions) {
    for (const Vector3& position : positions) clearPostion(position);
}

void DebugManager::clearPostion(const Vector3& position) {
    if (!isDebug) return;
    const auto found = std::find_if(m_posObjList.begin(), m_posObjList.end(), [&](const Handle<SceneObject>& post) {
        // Empty handles are skipped before the transform is read. The comparison uses the local
        // position, the same value that ShowPostionList() set.
        return post && post->GetTransform().LocalPosition() == position;
    });
    if (found == m_posObjList.end()) return;
    engine::Destroy(*found);
    m_posObjList.erase(found);
}

void DebugManager::ShowSphere(const Vector3& position, float scale) const {
    // A scale of 3 gives a flattened sphere scaled 6 by 0.3 by 6.
    if (isDebug) ShowBriefly(PrimitiveType::Sphere, position, {}, {2 * scale, 0.3f, 2 * scale});
}

void DebugManager::ShowSkillRangeRect(const Vector3& position, const engine::Quaternion& rotation, float h,
                                      float w) const {
    // Width goes to x and height to z, each at a tenth: w = 5 and h = 20 scale the plane by 0.5
    // and 2.
    if (isDebug) ShowBriefly(PrimitiveType::Plane, position, rotation, {w * 0.1f, 1, h * 0.1f});
}

}  // namespace adit::platform
