/*
 * Registers a UI root by its type and keeps the list of panel ids on each of its floors. OnCreate
 * fills the floor list once through FindFloor; after that, AddPanelParent and RemovePanelParent
 * check a floor number against the list before they touch the ids.
 */
#include "ui/panel_root.h"

#include "base/log.h"
#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_manager.h"

namespace adit::ui {

using engine::Transform;

void PanelRoot::Describe(engine::Fields& fields) {
    fields("m_FloorMax", m_FloorMax)("m_TypeE", m_TypeE)("m_Camera", m_Camera)("m_SetFloor", m_SetFloor);
    fields("m_EffectTransform", m_EffectTransform);
}

void PanelRoot::OnCreate() {
    Owner().KeepAcrossScenes();
    UIManager::SetPanelRoot(m_TypeE, *this);
    // A root of type None is registered but gets no floors, so CheckFloor refuses every floor
    // number on it.
    if (m_TypeE == PanelRootE::None) return;

    Floors found;
    FindFloor(GetTransform(), found);
    // The list always gets ten entries, with an empty handle where no floor was found, so that
    // index and floor number agree. The id lists are created here too, because PanelsOn reads them
    // with at(), which throws for a missing key.
    for (int floor = 0; floor < kFloorCount; ++floor) {
        m_FloorTransformList.push_back(found[floor]);
        m_FloorInstanceIdMap[floor] = {};
    }
}

void PanelRoot::FindFloor(const Transform& parent, Floors& found) {
    for (Transform* child : parent.Children()) {
        const std::vector<std::string> words = base::Split(base::ToLower(child->Name()), '_');
        // "Floor_3_left" splits into "floor", "3" and "left" and counts as floor 3. When a number
        // occurs twice, try_emplace keeps the first one met, a parent before its children.
        if (words.size() >= 2 && words[0] == "floor")
            if (const std::optional<int> number = base::ParseNumber<int>(words[1]))
                found.try_emplace(*number, child->Owner());
        FindFloor(*child, found);
    }
}

bool PanelRoot::CheckFloor(int floor) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge number. With
    // ten entries, 0 to 9 pass.
    if (floor < 0)
        base::Log::Error("floor < 0");
    else if (static_cast<size_t>(floor) >= m_FloorTransformList.size())
        base::Log::Error("floor >= m_FloorTransformList.Count");
    else
        return true;
    return false;
}

bool PanelRoot::AddPanelParent(engine::Component& panel, int32_t instanceId, int floor) {
    if (!CheckFloor(floor)) return false;

    // First, because the move runs the panel's callbacks, and one of them may close it.
    m_FloorInstanceIdMap[floor].push_back(instanceId);
    if (engine::UIRect* rect = engine::UIRect::From(&panel.GetTransform())) {
        const engine::Handle<engine::SceneObject> parent = m_FloorTransformList[static_cast<size_t>(floor)];
        // A floor without an object gives a null parent; the panel's id stays listed on that floor
        // all the same.
        rect->SetParent(parent ? &parent->GetTransform() : nullptr, false);
        rect->ForceUpdate();
    }
    return true;
}

bool PanelRoot::RemovePanelParent(int32_t instanceId, int floor) {
    if (!CheckFloor(floor)) return false;
    // An id that is not on the floor is no failure: nothing is erased and the answer is still
    // true.
    std::erase(m_FloorInstanceIdMap[floor], instanceId);
    return true;
}

void PanelRoot::HideEffectRecursion(Transform& transform) {
    // The loop walks a copy, so a change to the children on the way does not invalidate it; the
    // liveness test then skips what has been destroyed meanwhile.
    for (Transform* child : std::vector(transform.Children())) {
        if (!transform.IsAlive() || !child->IsAlive()) continue;
        if (child->Name() == "effectQuality")
            transform.Owner().SetActive(false);
        else
            HideEffectRecursion(*child);
    }
}

}  // namespace adit::ui
