#pragma once

#include "engine/ui/canvas.h"

namespace adit::game {

/// Fits its rectangle, whose parent fills the screen, to the safe area, and above the ad banner while that shows.
class ScreenSafeArea final : public engine::UIComponent {
public:
    /// Every one that lives fits itself again.
    static void ShowBanner(bool flag);

    void Describe(engine::Fields& fields) override;

    void RefreshSafeArea();

    /// In pixels of the screen. Nothing happens when neither it nor the banner has changed since the last fit.
    void ApplySafeArea(const engine::Rect& safeArea);

    bool m_EnableEdgeMin = true;
    bool m_EnableEdgeMax = true;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnParentChanged() override { RefreshSafeArea(); }
    void OnRectResized() override;

private:
    bool m_IsShowBannerLast = false;
    engine::Rect m_AppliedSafeArea;
    bool m_Fitting = false;
};

/// Chooses, once, whether a canvas scales by the screen's width, on one taller than 16:9, or by its height.
class WindowSizeChangeMatch final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::CanvasScaler> m_canvasScaler;
};

}  // namespace adit::game
