#pragma once

#include "engine/ui/scroll_list.h"

namespace adit::game {

/// On an item of a scroll list: a drag that starts upwards pulls a copy of the item out, and tells the scripts where
/// it is let go. Any other drag moves the list.
class UIDrag final : public engine::Component, public engine::PointerHandler {
public:
    void Describe(engine::Fields& fields) override;

    bool Takes(engine::Gesture gesture) const override;
    void OnBeginDrag(const engine::PointerData& eventData) override;
    void OnDrag(const engine::PointerData& eventData) override;
    void OnEndDrag(const engine::PointerData& eventData) override;

    engine::Handle<engine::ScrollList> m_Sr;

    /// The parent of the copy.
    engine::Handle<engine::SceneObject> m_ParentsObj;

    /// Whether the item may be pulled out.
    bool m_isDrag = true;

protected:
    void OnStart() override;

private:
    void PullOut();

    engine::Handle<engine::SceneObject> m_DragObj;
    engine::Handle<engine::Camera> m_UICamera;
};

/// Hands the drags on its object to the scripts.
class RoleManager final : public engine::Component, public engine::PointerHandler {
public:
    using Listeners = base::Event<const engine::PointerData&>;

    void Describe(engine::Fields& fields) override;

    /// Adds those of the listeners that are given.
    void Play(Listeners::Listener beginDrag, Listeners::Listener drag, Listeners::Listener endDrag);

    bool Takes(engine::Gesture gesture) const override { return gesture == engine::Gesture::Drag; }
    void OnBeginDrag(const engine::PointerData& eventData) override { m_OnBeginDrag.Raise(eventData); }
    void OnDrag(const engine::PointerData& eventData) override { m_OnDrag.Raise(eventData); }
    void OnEndDrag(const engine::PointerData& eventData) override { m_OnEndDrag.Raise(eventData); }

    Listeners m_OnBeginDrag;
    Listeners m_OnDrag;
    Listeners m_OnEndDrag;

    /// Only kept.
    bool dragOnSurfaces = true;
};

}  // namespace adit::game
