/*
 * Decides what a press hits and what follows from it. CloseSelfLogic polls the input each frame,
 * casts a ray through the UI on a press, and raises its event unless the object hit counts as part
 * of the panel. The other two components take part in the engine's own ray casts: one lets presses
 * through a hole in a blocker, the other casts by layer priority.
 */
#include "game/widgets/raycast_widgets.h"

#include "base/lookup.h"
#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/render/input.h"
#include "engine/scene_object.h"

namespace adit::game {
namespace {

using engine::Handle;
using engine::SceneObject;

/// The guide and the time skip lie over any panel, and a press on them closes none.
constexpr std::string_view kOverlays[] = {"VQ_MinerGuideUI", "VQ_SkipTImeAni", "VQ_SkipTimeMessageBoxUI"};

// Climbs from the object to the root, so a press on any descendant of an overlay counts. Names
// match by substring, which also accepts one with a suffix, such as "VQ_SkipTImeAni(Clone)".
bool IsInOverlay(const SceneObject& object) {
    for (Handle<engine::Transform> at = object.GetTransform(); at; at = at->Parent())
        for (const std::string_view overlay : kOverlays)
            if (at->Name().find(overlay) != std::string::npos) return true;
    return false;
}

// A null object is in no list, even if the list holds empty handles.
template <class T>
bool Holds(const std::vector<Handle<T>>& handles, T* object) {
    return object && base::Contains(handles, Handle<T>(object));
}

}  // namespace

void CloseSelfLogic::Describe(engine::Fields& fields) {
    fields("spicalObjs", spicalObjs);
}

Handle<SceneObject> CloseSelfLogic::ClickObject() const {
    const Handle<engine::EventSystem> events = engine::EventSystem::Current();
    if (!events) return nullptr;
    const std::vector<engine::RaycastResult> hits = events->RaycastAll(engine::Input::Instance().MousePosition());
    return hits.empty() ? nullptr : hits.front().sceneObject;
}

void CloseSelfLogic::OnFrame() {
    const engine::Input& input = engine::Input::Instance();
    if (!input.WentDown(engine::MouseButton::Primary) && input.Touches().empty()) return;
    nowClick = ClickObject();
    // A press that hits nothing counts as outside.
    if (!nowClick || !CheckClickIsChilren(*nowClick)) closeHandle.Raise();
}

bool CloseSelfLogic::CheckClickIsChilren(SceneObject& pressed) {
    // Collected at the first check and kept, so a rectangle that is moved out of the panel later
    // still counts as its own. Children added later are found by IsChildOf below.
    if (!selfChildrens) selfChildrens = Owner().GetComponentsInChildren<engine::UIRect>();
    return Holds(*selfChildrens, engine::UIRect::From(&pressed.GetTransform())) || IsInOverlay(pressed) ||
           pressed.GetTransform().IsChildOf(GetTransform()) || Holds(spicalObjs, &pressed);
}

void GuideCanvasRaycastFilter::Describe(engine::Fields& fields) {
    fields("target", target)("camera", camera);
}

bool GuideCanvasRaycastFilter::IsRaycastLocationValid(engine::Vector2 sp, const Handle<engine::Camera>& eventCamera) {
    // Inside the target the blocker reports no hit, and the press goes on to what lies below.
    // Without a target it blocks everywhere.
    return !target || !target->ContainsScreenPoint(sp, camera ? camera : eventCamera);
}

void Casual_PhysicsRaycaster::Describe(engine::Fields& fields) {
    PhysicsRaycaster::Describe(fields);
    fields("EventMaskOrder", EventMaskOrder);
}

void Casual_PhysicsRaycaster::Raycast(const engine::PointerData& eventData,
                                      std::vector<engine::RaycastResult>& resultAppendList) {
    for (const engine::LayerMask mask : EventMaskOrder) {
        // The base class casts with its own eventMask, so each set is put there first. The last
        // one tried stays in it. With an empty order nothing is cast.
        eventMask = mask;
        PhysicsRaycaster::Raycast(eventData, resultAppendList);
        if (!resultAppendList.empty()) return;
    }
}

}  // namespace adit::game
