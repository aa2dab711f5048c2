/*
 * Works out a start angle and a step for the children, then places them at that radius.
 * CalculateRadial() picks the angles by mode and SetLayout() applies them and reports the extents.
 * Enabling and both layout passes, for either axis, run the whole calculation again, so it must
 * not depend on earlier results.
 */
#include "game/widgets/circle_layout_group.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/fields.h"

namespace adit::game {

using engine::UIRect;
using engine::Vector2;

void CircleLayoutGroup::Describe(engine::Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("mode", mode)("radius", radius)("initAngle", initAngle)("keepRadLen", keepRadLen);
    fields("keepRadLenVal", keepRadLenVal)("sectorAngle", sectorAngle)("sectorAlignCenter", sectorAlignCenter);
    fields("sectorClockwise", sectorClockwise);
}

void CircleLayoutGroup::OnEnable() {
    LayoutGroup::OnEnable();
    CalculateRadial();
}

void CircleLayoutGroup::CalculateRadial() {
    ReleaseChildren();
    const std::vector<UIRect*> children = LayoutChildren();
    if (children.empty()) return;

    const auto count = static_cast<float>(children.size());
    const float start = initAngle * engine::kRadiansPerDegree;
    // Dividing by the count leaves a gap behind the last child: four stand at 0, 90, 180 and 270
    // degrees, none on top of another.
    if (mode == LayoutMode::Hypodispersion) return SetLayout(children, start, 2 * engine::kPi / count);
    if (mode != LayoutMode::Sector) return;

    const float width = sectorAngle * engine::kRadiansPerDegree;
    float step = 0;
    float lead = 0;
    // An arc divided by the radius is an angle in radians: 50 at radius 100 gives 0.5.
    if (keepRadLen) {
        // On a circle of no size every angle is the same place; an infinite one would be no place at all.
        step = radius == 0 ? 0 : keepRadLenVal / radius;
        // Centres the row in the sector. Three children 20 degrees apart in 90 degrees start at 45
        // - 20 = 25 and end at 65.
        if (sectorAlignCenter) lead = width / 2 - (count - 1) / 2 * step;
    } else if (sectorAlignCenter) {
        // Leaves equal margins at both ends: two children in 90 degrees stand at 30 and 60.
        lead = step = width / (count + 1);
    } else if (count > 1) {
        // Fills the sector from edge to edge: four children in 90 degrees stand at 0, 30, 60 and
        // 90. A single child keeps step 0, which avoids a division by zero.
        step = width / (count - 1);
    }
    const float direction = sectorClockwise ? 1 : -1;
    SetLayout(children, start + direction * lead, direction * step);
}

void CircleLayoutGroup::SetLayout(const std::vector<UIRect*>& children, float initRad, float perRad) {
    // Starting from infinities lets the first child set both bounds; the caller has already ruled
    // out an empty list.
    Vector2 min(INFINITY), max(-INFINITY);
    for (size_t i = 0; i < children.size(); ++i) {
        UIRect& child = *children[i];
        const float angle = initRad + static_cast<float>(i) * perRad;
        const Vector2 position(radius * std::cos(angle), radius * std::sin(angle));
        child.SetPlacement({.anchoredPosition = child.AnchoredPosition(), .sizeOffset = child.Size()});
        child.SetLocalPosition({position, child.LocalPosition().z});
        child.SetDriver(*this);

        const Vector2 half = Vector2(child.LocalScale()) / 2.f;
        min = glm::min(min, position - half);
        max = glm::max(max, position + half);
    }
    for (const engine::Axis axis : {engine::kAxisX, engine::kAxisY}) ReportInput(axis, {radius, (max - min)[axis], 0});
}

}  // namespace adit::game
