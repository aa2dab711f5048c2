#pragma once

#include "engine/ui/layout.h"

namespace adit::game {

enum class LayoutMode { Hypodispersion = 0, Sector = 1 };

constexpr auto EnumNames(LayoutMode) {
    return base::Names<LayoutMode>({{"Hypodispersion", LayoutMode::Hypodispersion}, {"Sector", LayoutMode::Sector}});
}

/// Spreads its children round a whole circle, or along a sector of it. Angles are in degrees from the x axis.
class CircleLayoutGroup final : public engine::LayoutGroup {
public:
    void Describe(engine::Fields& fields) override;

    void CalculateRadial();

    LayoutMode mode = LayoutMode::Hypodispersion;
    float radius = 0;
    float initAngle = 0;

    /// In a sector, the children are an arc of `keepRadLenVal` apart.
    bool keepRadLen = false;
    float keepRadLenVal = 0;
    float sectorAngle = 0;
    bool sectorAlignCenter = false;

    /// The angles grow from the first child on, and otherwise shrink.
    bool sectorClockwise = true;

protected:
    void OnEnable() override;

private:
    void CalculateLayoutInput(engine::Axis) override { CalculateRadial(); }
    void SetLayoutAlong(engine::Axis) override { CalculateRadial(); }

    void SetLayout(const std::vector<engine::UIRect*>& children, float initRad, float perRad);
};

}  // namespace adit::game
