#pragma once

#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"

namespace adit::game {

/// On a panel: calls the close handler when the player presses outside it.
class CloseSelfLogic final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// The topmost object under the mouse. Empty when there is none, or no event system.
    engine::Handle<engine::SceneObject> ClickObject() const;

    base::Event<> closeHandle;

    /// Objects outside the panel whose press does not close it.
    std::vector<engine::Handle<engine::SceneObject>> spicalObjs;

private:
    void OnFrame() override;

    bool CheckClickIsChilren(engine::SceneObject& pressed);

    std::optional<std::vector<engine::Handle<engine::UIRect>>> selfChildrens;
    engine::Handle<engine::SceneObject> nowClick;
};

/// On a tutorial's blocker: it swallows every press but those inside the target, which reach what lies below.
class GuideCanvasRaycastFilter final : public engine::Component, public engine::RaycastFilter {
public:
    void Describe(engine::Fields& fields) override;

    bool IsRaycastLocationValid(engine::Vector2 sp, const engine::Handle<engine::Camera>& eventCamera) override;

    engine::Handle<engine::UIRect> target;

    /// Without one, the event's.
    engine::Handle<engine::Camera> camera;
};

/// Tries several sets of layers in order, so that a hit on an earlier one wins over any nearer hit on a later one.
class Casual_PhysicsRaycaster final : public engine::PhysicsRaycaster {
public:
    void Describe(engine::Fields& fields) override;

    void Raycast(const engine::PointerData& eventData, std::vector<engine::RaycastResult>& resultAppendList) override;

    std::vector<engine::LayerMask> EventMaskOrder;
};

}  // namespace adit::game
