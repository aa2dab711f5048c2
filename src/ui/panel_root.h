#pragma once

#include <map>

#include "engine/transform.h"
#include "ui/panel_define.h"

namespace adit::engine {
class Camera;
}

namespace adit::ui {

/// One layer of the UI, which outlives its scene. Its panels hang under its floors: the descendants that are named
/// "Floor_0" to "Floor_9", in any case and with anything after a further "_".
class PanelRoot final : public engine::Component {
public:
    static constexpr int kFloorCount = 10;

    void Describe(engine::Fields& fields) override;

    /// The floor of a panel that names none.
    int setFloor() const { return std::min(m_SetFloor, static_cast<int>(m_FloorTransformList.size())); }

    // Both log a floor that is out of range, and answer false.
    bool AddPanelParent(engine::Component& panel, int32_t instanceId, int floor);
    bool RemovePanelParent(int32_t instanceId, int floor);

    /// In the order in which they opened.
    const std::vector<int32_t>& PanelsOn(int floor) const { return m_FloorInstanceIdMap.at(floor); }

    /// Deactivates every object, from `transform` down, that has a child named "effectQuality".
    static void HideEffectRecursion(engine::Transform& transform);

protected:
    void OnCreate() override;

private:
    using Floors = std::map<int, engine::Handle<engine::SceneObject>>;

    static void FindFloor(const engine::Transform& parent, Floors& found);
    bool CheckFloor(int floor) const;

    int m_FloorMax = 0;
    PanelRootE m_TypeE = PanelRootE::UI;
    engine::Handle<engine::Camera> m_Camera;
    int m_SetFloor = 0;

    /// By their objects, because a floor's plain transform is replaced when a UI component there is created.
    std::vector<engine::Handle<engine::SceneObject>> m_FloorTransformList;

    engine::Handle<engine::Transform> m_EffectTransform;
    std::map<int, std::vector<int32_t>> m_FloorInstanceIdMap;
};

}  // namespace adit::ui
