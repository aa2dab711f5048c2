#pragma once

#include "engine/ui/ui_rect.h"

namespace adit::engine {

enum class CanvasMode {
    /// Laid over the screen: a world unit is a pixel.
    Overlay,

    /// Fills the view of its camera, `planeDistance` in front of it.
    Camera,

    /// Stands in the world like any other object, for every camera that sees its layer. The pointer
    /// reaches it through its own camera, or else the main one.
    World,
};

constexpr auto EnumNames(CanvasMode) {
    return base::Names<CanvasMode>(
        {{"Overlay", CanvasMode::Overlay}, {"Camera", CanvasMode::Camera}, {"World", CanvasMode::World}});
}

/// Shows the graphics below it, parents before their children, and lets the pointer hit them. A camera draws its
/// canvases over its renderers, and the overlays come last; each of these by sorting order.
///
/// A canvas below another one follows that in all but, when it overrides it, the sorting order.
class Canvas final : public UIComponent {
public:
    /// Before the layouts of each frame are computed.
    static base::Event<>& WillRender();

    /// Brings every canvas and every layout up to date now.
    static void ForceUpdateCanvases();

    /// The enabled canvases that are below no other, in the order in which they were made.
    static const std::vector<Canvas*>& Roots();

    void Describe(Fields& fields) override;

    Canvas& RootCanvas();

    /// The camera that it is seen through. None when it is laid over the screen.
    Handle<Camera> EventCamera();

    /// The pixels of the screen to a unit of the canvas.
    float ScaleFactor();

    CanvasMode mode = CanvasMode::Overlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool receivesPointer = true;

protected:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void OnDestroy() override;
    void OnParentChanged() override { Refresh(); }

private:
    struct Pose {
        UIRect::Placement placement;
        Vector3 scale;
    };

    Canvas* OuterCanvas() const;
    void Refresh();
    void RefreshInnerCanvases();
    void FitToScreen();

    /// What the rectangle was before it was fitted to the screen. It gets that back when it moves into another canvas.
    std::optional<Pose> m_OwnPose;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

constexpr auto EnumNames(ScaleMode) {
    return base::Names<ScaleMode>(
        {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
}

/// Chooses how large a unit of its object's canvas is on the screen.
class CanvasScaler final : public UIComponent {
public:
    void Describe(Fields& fields) override;

    float ScaleFor(Vector2 screenSize) const;

    ScaleMode mode = ScaleMode::ScaleWithScreenSize;

    /// For a constant pixel size.
    float scaleFactor = 1;

    Vector2 referenceResolution{1080, 1920};

    /// At 0 the canvas is always as wide as the reference, at 1 as high.
    float matchWidthOrHeight = 0;
};

/// Fades, locks or lets the pointer through everything on its object and below.
class CanvasGroup final : public UIComponent {
public:
    void Describe(Fields& fields) override;

    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable);

    float alpha = 1;
    bool blocksRaycasts = true;

protected:
    void OnEnable() override { RefreshControls(); }
    void OnDisable() override { RefreshControls(); }

private:
    void RefreshControls();

    bool m_Interactable = true;
};

/// What is below its object is neither seen nor hit outside the upright box around the object's rectangle.
class Clip : public UIComponent {
public:
    /// Whether the pointer hits the rectangle even where it shows nothing.
    virtual bool CatchesPointer() const { return false; }
};

}  // namespace adit::engine
