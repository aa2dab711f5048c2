#pragma once

#include "engine/component.h"
#include "engine/maths.h"

namespace adit::engine {

class Camera;

struct RaycastResult {
    Handle<SceneObject> sceneObject;

    /// None for a canvas that is laid over the screen.
    Handle<Camera> camera;
    Vector3 worldPosition;
    Vector3 worldNormal;
    float distance = 0;
};

/// The state of the mouse, or of one finger, at an event. Positions are in pixels of the screen.
struct PointerData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;
    Vector2 position;

    /// The movement that this event reports.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    bool dragging = false;

    /// What is under the pointer, and what was when it went down.
    RaycastResult currentRaycast;
    RaycastResult pressRaycast;

    /// The objects that have taken the press and the drag.
    Handle<SceneObject> pressedObject;
    Handle<SceneObject> draggedObject;
};

enum class Gesture { Hover, Press, Click, Drag, Drop, Scroll, Select };

/// A component that hears the pointer. A gesture goes to the object that was hit, or to the nearest above it with an
/// enabled handler that takes it. Entering and leaving go to every object on that way.
class PointerHandler {
public:
    virtual bool Takes(Gesture gesture) const = 0;

    virtual void OnPointerEnter(const PointerData&) {}
    virtual void OnPointerExit(const PointerData&) {}
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    virtual void OnDrop(const PointerData&) {}
    virtual void OnScroll(const PointerData&) {}

    /// Its object is no longer the selected one.
    virtual void OnDeselect(const PointerData&) {}

protected:
    ~PointerHandler() = default;
};

/// A component that decides where the graphics on its object and below can be hit.
class RaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Handle<Camera>& eventCamera) = 0;

protected:
    ~RaycastFilter() = default;
};

/// Hands the pointer's events on its object to listeners. It takes only the gestures that someone listens to.
class PointerEvents final : public Component, public PointerHandler {
public:
    using Listeners = base::Event<const PointerData&>;

    bool Takes(Gesture gesture) const override;

    void OnPointerEnter(const PointerData& pointer) override { onEnter.Raise(pointer); }
    void OnPointerExit(const PointerData& pointer) override { onExit.Raise(pointer); }
    void OnPointerDown(const PointerData& pointer) override { onDown.Raise(pointer); }
    void OnPointerUp(const PointerData& pointer) override { onUp.Raise(pointer); }
    void OnPointerClick(const PointerData& pointer) override { onClick.Raise(pointer); }
    void OnBeginDrag(const PointerData& pointer) override { onBeginDrag.Raise(pointer); }
    void OnDrag(const PointerData& pointer) override { onDrag.Raise(pointer); }
    void OnEndDrag(const PointerData& pointer) override { onEndDrag.Raise(pointer); }
    void OnDrop(const PointerData& pointer) override { onDrop.Raise(pointer); }

    Listeners onEnter, onExit, onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag, onDrop;
};

}  // namespace adit::engine
