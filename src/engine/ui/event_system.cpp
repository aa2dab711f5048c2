/*
 * Turns touches and the mouse into gestures and sends them to components of the objects under the
 * pointer. In a frame, a pointer is first moved, which raycasts and updates hovering and dragging,
 * and then pressed or released using the object just found. A gesture goes to the nearest object,
 * from the hit one upwards, with a component that takes it; the takers of press, click and drag
 * are chosen at the press and kept until the release. Handlers may change the scene or this
 * system, so state is stored or moved out before they are called.
 */
#include "engine/ui/event_system.h"

#include "base/lookup.h"
#include "base/statics.h"
#include "engine/enabled.h"
#include "engine/fields.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas_content.h"

namespace adit::engine {
namespace {

using Call = void (PointerHandler::*)(const PointerData&);

PointerHandler* AsHandler(Component& component, Gesture gesture) {
    auto* handler = component.IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(&component) : nullptr;
    return handler && handler->Takes(gesture) ? handler : nullptr;
}

/// The object, or the nearest above it, that takes the gesture.
Handle<SceneObject> FindTaker(const Handle<SceneObject>& object, Gesture gesture) {
    for (Handle<Transform> at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
        for (Component* component : at->Owner().Components())
            if (AsHandler(*component, gesture)) return at->Owner();
    return nullptr;
}

// A null object is let through quietly, so callers can pass on what FindTaker() returns.
void Send(const Handle<SceneObject>& object, Gesture gesture, Call call, const PointerData& pointer) {
    if (!object) return;
    // Walks a copy of the list, since a handler may add or remove components. Whether a component
    // takes the gesture is asked right before its turn, so one that an earlier handler disabled is
    // passed over.
    for (Component* component : std::vector(object->Components()))
        if (PointerHandler* handler = AsHandler(*component, gesture))
            component->Invoke([&] { (handler->*call)(pointer); });
}

}  // namespace

// Without listeners for a gesture it is not taken, and the search goes on to the objects above.
bool PointerEvents::Takes(Gesture gesture) const {
    switch (gesture) {
        case Gesture::Hover: return onEnter.Count() + onExit.Count() > 0;
        case Gesture::Press: return onDown.Count() + onUp.Count() > 0;
        case Gesture::Click: return onClick.Count() > 0;
        case Gesture::Drag: return onBeginDrag.Count() + onDrag.Count() + onEndDrag.Count() > 0;
        case Gesture::Drop: return onDrop.Count() > 0;
        default: return false;
    }
}

void PhysicsRaycaster::Describe(Fields& fields) {
    fields("eventMask", eventMask);
}

void PhysicsRaycaster::Raycast(const PointerData& eventData, std::vector<RaycastResult>& resultAppendList) {
    const Handle<Camera> camera = Owner().GetComponent<Camera>();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(eventData.position);
    // The planes are measured along the camera's forward, and a slanted ray needs more length to
    // get as far. With 100 between the planes and a dot product of 0.5 the reach is 200.
    const float reach =
        (camera->farClipPlane - camera->nearClipPlane) / glm::dot(ray.direction, GetTransform().Forward());
    // A layer must be in both masks: what the camera does not show is not hit either.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, {eventMask.value & camera->cullingMask.value}))
        resultAppendList.push_back({hit.collider->Owner(), camera, hit.point, hit.normal, hit.distance});
}

void PhysicsRaycaster::OnEnable() {
    Enabled<PhysicsRaycaster>::Add(*this);
}

void PhysicsRaycaster::OnDisable() {
    Enabled<PhysicsRaycaster>::Remove(*this);
}

// With several enabled, the first one is current, and OnFrame() returns at once in the others.
Handle<EventSystem> EventSystem::Current() {
    const auto& enabled = Enabled<EventSystem>::All();
    return enabled.empty() ? nullptr : *enabled.begin();
}

void EventSystem::Describe(Fields& fields) {
    fields("dragThreshold", dragThreshold);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    // Canvas hits come first whatever their distance, so the interface covers the objects of the
    // world.
    RaycastCanvases(screenPoint, results);
    for (PhysicsRaycaster* raycaster : Enabled<PhysicsRaycaster>::All())
        raycaster->Raycast({.position = screenPoint}, results);
    return results;
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
    // Answers from the last raycast of that pointer. An id that has not been seen, or a finger
    // that was lifted, gives false.
    const auto found = m_Pointers.find(pointerId);
    return found != m_Pointers.end() && found->second->data.currentRaycast.sceneObject;
}

void EventSystem::SetSelected(const Handle<SceneObject>& object) {
    // The new selection is in place before the old object hears of it, so a handler that reads or
    // sets the selection works on the current one.
    if (object != m_Selected) Send(std::exchange(m_Selected, object), Gesture::Select, &PointerHandler::OnDeselect, {});
}

void EventSystem::OnEnable() {
    Enabled<EventSystem>::Add(*this);
}

void EventSystem::OnDisable() {
    Enabled<EventSystem>::Remove(*this);
    // The map is emptied first, so handlers that run during the loop cannot disturb it. Cancelling
    // still sends the up and end-of-drag calls, but no click or drop.
    for (const auto& [id, pointer] : std::exchange(m_Pointers, {})) {
        Release(*pointer, true);
        Hover(*pointer, nullptr);
    }
}

void EventSystem::OnFrame() {
    if (Current().Get() != this) return;

    // Shared, because a handler may disable the event system, which then drops its pointers.
    const auto pointerOf = [this](int id) {
        std::shared_ptr<Pointer>& pointer = m_Pointers[id];
        if (!pointer) pointer = std::make_shared<Pointer>(Pointer{.data = {.pointerId = id}});
        return pointer;
    };

    const Input& input = Input::Instance();
    for (const Touch& touch : input.Touches()) {
        if (touch.phase == TouchPhase::Stationary) continue;
        const std::shared_ptr<Pointer> finger = pointerOf(touch.fingerId);
        // Must come before Press() and Release(), as both work with the raycast made here.
        MoveTo(*finger, touch.position);
        if (touch.phase == TouchPhase::Began) Press(*finger);
        if (touch.phase != TouchPhase::Ended) continue;
        Release(*finger, false);
        // A lifted finger is over nothing any more, so what it hovered gets its exit. The mouse
        // stays where it is and keeps its pointer.
        Hover(*finger, nullptr);
        m_Pointers.erase(touch.fingerId);
    }

    // The mouse only repeats what the first finger does.
    const bool pressed = input.WentDown(MouseButton::Primary);
    const bool released = input.WentUp(MouseButton::Primary);
    const bool turned = input.WheelDelta() != Vector2();
    // A mouse at rest costs no raycast, which also means that objects moving under it are noticed
    // at its next input.
    if (!input.Touches().empty() || !(pressed || released || turned || input.MouseDelta() != Vector2())) return;

    const std::shared_ptr<Pointer> mouse = pointerOf(PointerData::kMouse);
    PointerData& data = mouse->data;
    data.scrollDelta = input.WheelDelta();
    MoveTo(*mouse, input.MousePosition());
    // Pressing before releasing lets both happen in one frame and still make a click.
    if (pressed) Press(*mouse);
    if (released) Release(*mouse, false);
    if (turned)
        Send(FindTaker(data.currentRaycast.sceneObject, Gesture::Scroll), Gesture::Scroll, &PointerHandler::OnScroll,
             data);
}

void EventSystem::MoveTo(Pointer& pointer, Vector2 position) {
    PointerData& data = pointer.data;
    // The exchange hands back the old position: from (10, 10) to (14, 10) the delta is (4, 0).
    data.delta = position - std::exchange(data.position, position);
    const std::vector<RaycastResult> hits = RaycastAll(position);
    data.currentRaycast = hits.empty() ? RaycastResult() : hits.front();
    Hover(pointer, data.currentRaycast.sceneObject);
    if (!data.draggedObject || data.delta == Vector2()) return;

    if (!data.dragging) {
        // Measured from the press and not from the last frame, so slow movement adds up. With a
        // threshold of 10, two steps of 6 in one direction start the drag at the second.
        if (glm::distance(position, data.pressPosition) < dragThreshold) return;
        data.dragging = true;
        // From here on it is a drag, and the release will make no click.
        pointer.clickTarget = nullptr;
        // For a button inside a dragged list, the button is let go early and forgotten, so
        // Release() does not send it a second up call. A slider takes both press and drag and
        // stays pressed.
        if (data.pressedObject != data.draggedObject)
            Send(std::exchange(data.pressedObject, nullptr), Gesture::Press, &PointerHandler::OnPointerUp, data);
        Send(data.draggedObject, Gesture::Drag, &PointerHandler::OnBeginDrag, data);
    }
    // The frame that begins the drag sends this too, right after OnBeginDrag.
    Send(data.draggedObject, Gesture::Drag, &PointerHandler::OnDrag, data);
}

// An object counts as hovered along with all above it. Going from a button to the panel that holds
// it sends an exit to the button and nothing to the panel.
void EventSystem::Hover(Pointer& pointer, const Handle<SceneObject>& object) {
    std::vector<Handle<SceneObject>> now;
    for (Handle<Transform> at = object ? &object->GetTransform() : nullptr; at; at = at->Parent())
        now.emplace_back(at->Owner());

    const std::vector<Handle<SceneObject>> before = std::exchange(pointer.hovered, now);
    for (const Handle<SceneObject>& left : before)
        if (!base::Contains(now, left)) Send(left, Gesture::Hover, &PointerHandler::OnPointerExit, pointer.data);
    for (const Handle<SceneObject>& entered : now)
        if (!base::Contains(before, entered))
            Send(entered, Gesture::Hover, &PointerHandler::OnPointerEnter, pointer.data);
}

void EventSystem::Press(Pointer& pointer) {
    // Ends a press whose release never came, so its takers get their up call before the new ones
    // are set.
    Release(pointer, true);
    PointerData& data = pointer.data;
    const Handle<SceneObject> hit = data.currentRaycast.sceneObject;
    // Compares takers, not the hit object, so pressing a child of the selected object keeps the
    // selection.
    if (FindTaker(hit, Gesture::Select) != m_Selected) SetSelected(nullptr);

    pointer.down = true;
    pointer.clickTarget = FindTaker(hit, Gesture::Click);
    data.delta = {};
    data.pressPosition = data.position;
    data.pressRaycast = data.currentRaycast;
    data.pressedObject = FindTaker(hit, Gesture::Press);
    data.draggedObject = FindTaker(hit, Gesture::Drag);
    // Sent last, so the handler finds the press fully recorded; a slider reads `pressRaycast` at
    // this point.
    Send(data.pressedObject, Gesture::Press, &PointerHandler::OnPointerDown, data);
}

void EventSystem::Release(Pointer& pointer, bool cancelled) {
    // Clearing the flag here makes a second release, or one without a press, do nothing.
    if (!std::exchange(pointer.down, false)) return;
    // The handlers get this copy with the state at the release, while the pointer itself is
    // already reset in case one of them leads back here.
    const PointerData data = pointer.data;
    const Handle<SceneObject> clickTarget = std::exchange(pointer.clickTarget, nullptr);
    pointer.data.dragging = false;
    pointer.data.pressedObject = pointer.data.draggedObject = nullptr;

    const Handle<SceneObject> hit = cancelled ? nullptr : data.currentRaycast.sceneObject;
    Send(data.pressedObject, Gesture::Press, &PointerHandler::OnPointerUp, data);
    // The release must find the same taker as the press, though it may hit another child of it.
    // After a drag or a cancel, either nothing matches or both are null, and null is sent nowhere.
    if (FindTaker(hit, Gesture::Click) == clickTarget)
        Send(clickTarget, Gesture::Click, &PointerHandler::OnPointerClick, data);
    if (!data.dragging) return;
    // The drop comes before the end of the drag, so the target can act while the dragged object
    // has not yet cleaned up.
    Send(FindTaker(hit, Gesture::Drop), Gesture::Drop, &PointerHandler::OnDrop, data);
    Send(data.draggedObject, Gesture::Drag, &PointerHandler::OnEndDrag, data);
}

}  // namespace adit::engine
