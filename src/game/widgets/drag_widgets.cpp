/*
 * Routes pointer drags on UI objects to a scroll list, to a pulled-out copy or to listeners. In
 * UIDrag, m_DragObj is the state that decides: PullOut() sets it at the start of a drag, OnDrag()
 * moves the copy while it exists, and OnEndDrag() clears it. RoleManager merely collects listeners
 * that its handlers raise.
 */
#include "game/widgets/drag_widgets.h"

#include "core/global_variable.h"
#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "script/lua_scheduler.h"

namespace adit::game {

using core::GlobalVariable;
using engine::Handle;
using engine::PointerData;

void UIDrag::Describe(engine::Fields& fields) {
    fields("m_Sr", m_Sr)("m_ParentsObj", m_ParentsObj)("m_isDrag", m_isDrag);
}

bool UIDrag::Takes(engine::Gesture gesture) const {
    return gesture == engine::Gesture::Drag || gesture == engine::Gesture::Drop;
}

void UIDrag::OnStart() {
    // The first camera with this name is kept; later matches are ignored.
    for (const Handle<engine::Camera>& camera : engine::Camera::All())
        if (!m_UICamera && camera->Name() == "Camera") m_UICamera = camera;
}

void UIDrag::OnBeginDrag(const PointerData& eventData) {
    constexpr float kLeastRise = 2;
    if (m_isDrag && eventData.delta.y >= kLeastRise) PullOut();
    // The list hears of the start even when a copy was pulled out, because OnEndDrag() tells it of
    // the end in both cases.
    m_Sr->OnBeginDrag(eventData);
}

void UIDrag::PullOut() {
    m_DragObj = Owner().Instantiate(m_ParentsObj->GetTransform(), true);
    const Handle<engine::Transform> label = GetTransform().Find("id");
    // The id comes from the item's own label, and an item without one sends an empty id.
    const std::string id = label ? label->Owner().GetComponent<engine::Text>()->GetText() : "";
    // The marks are hidden on the copy only; the item in the list keeps its own.
    for (const char* name : {"frame", "Red"})
        if (const Handle<engine::Transform> mark = m_DragObj->GetTransform().Find(name)) mark->Owner().SetActive(false);
    script::LuaScheduler::Instance().SendEvent(GlobalVariable::Instance().Event_UIDrag_Start, id);
}

void UIDrag::OnDrag(const PointerData& eventData) {
    if (!m_DragObj) return m_Sr->OnDrag(eventData);
    engine::UIRect& rect = engine::UIRect::Of(*m_DragObj);
    // When the pointer gives no point on the rectangle, the copy stays where it was.
    if (const auto point = rect.ScreenToWorld(eventData.position, m_UICamera)) rect.SetPosition(*point);
}

void UIDrag::OnEndDrag(const PointerData& eventData) {
    // Clearing the member first makes the next drag start without a copy. The end event is sent
    // only if there was one, so it matches an earlier start event.
    if (const Handle<engine::SceneObject> copy = std::exchange(m_DragObj, nullptr)) {
        engine::Destroy(copy);
        script::LuaScheduler::Instance().SendEvent(GlobalVariable::Instance().Event_UIDrag_End,
                                                   lua::ScriptValue::Copy(copy->GetTransform().Position()));
    }
    m_Sr->OnEndDrag(eventData);
}

void RoleManager::Describe(engine::Fields& fields) {
    fields("dragOnSurfaces", dragOnSurfaces);
}

// Listeners add up over repeated calls, since nothing here removes the earlier ones.
void RoleManager::Play(Listeners::Listener beginDrag, Listeners::Listener drag, Listeners::Listener endDrag) {
    m_OnBeginDrag.Add(std::move(beginDrag));
    m_OnDrag.Add(std::move(drag));
    m_OnEndDrag.Add(std::move(endDrag));
}

}  // namespace adit::game
