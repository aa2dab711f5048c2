#pragma once

#include <map>

#include "engine/layers.h"
#include "engine/ui/pointer.h"

namespace adit::engine {

/// Lets the pointer hit the colliders that its object's camera sees, where it hits no canvas.
class PhysicsRaycaster : public Component {
public:
    void Describe(Fields& fields) override;

    /// Appends the hits, the nearest first.
    virtual void Raycast(const PointerData& eventData, std::vector<RaycastResult>& resultAppendList);

    LayerMask eventMask = LayerMask::Everything();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Turns the mouse and the touches into the calls of PointerHandler. Without one, nothing can be clicked.
class EventSystem final : public Component {
public:
    /// The oldest of those that are enabled. The others wait.
    static Handle<EventSystem> Current();

    void Describe(Fields& fields) override;

    /// Everything at that point of the screen, the topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    /// Whether the mouse, or the finger with that id, was over something when it last moved.
    bool IsPointerOverObject(int pointerId) const;

    /// The object that has the keyboard. A press anywhere else takes it away.
    const Handle<SceneObject>& Selected() const { return m_Selected; }
    void SetSelected(const Handle<SceneObject>& object);

    /// How many pixels a pressed pointer moves before it drags.
    float dragThreshold = 10;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerData data;
        bool down = false;
        Handle<SceneObject> clickTarget;

        /// The object under the pointer and all above it.
        std::vector<Handle<SceneObject>> hovered;
    };

    void OnFrame() override;

    void MoveTo(Pointer& pointer, Vector2 position);
    void Hover(Pointer& pointer, const Handle<SceneObject>& object);
    void Press(Pointer& pointer);
    void Release(Pointer& pointer, bool cancelled);

    std::map<int, std::shared_ptr<Pointer>> m_Pointers;
    Handle<SceneObject> m_Selected;
};

}  // namespace adit::engine
