/*
 * Keeps the list of root canvases, fits them to the screen or a camera, and hands their drawing to
 * the display together with the immediate labels. One static object holds the list, the events and
 * both subscriptions. In the layout phase willRender comes first, so that what its listeners
 * change is still fitted and laid out in the same pass. Refresh decides whether a canvas is a
 * root, and has to run again when a canvas above it comes or goes.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "base/lookup.h"
#include "engine/application.h"
#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas_content.h"
#include "engine/ui/controls.h"
#include "engine/ui/immediate_label.h"

namespace adit::engine {
namespace {

struct Canvases {
    // In the order in which they were made, whatever they have been through, so that canvases of one sorting order
    // are drawn in an order that the state alone decides.
    std::vector<Canvas*> roots;
    base::Event<> willRender;
    base::Event<Painter&> labels;

    base::Subscription layoutPhase = Application::Instance().On(Phase::Layout).Subscribe([this] {
        willRender.RaiseGuarded();
        Canvas::ForceUpdateCanvases();
    });
    // Labels are drawn anew each time, from what nobody can tell.
    uint64_t labelledPicture = 0;
    base::Subscription drawing = Display::Instance().AddSource({
        .cameraDrawn = [](Painter& painter, Camera& camera) { DrawCanvases(painter, &camera); },
        .overlays =
            [this](Painter& painter) {
                DrawCanvases(painter, nullptr);
                if (labels.Count() > 0) labelledPicture = Display::Instance().DrawnPictures();
                labels.RaiseGuarded(painter);
            },
        .unchanged =
            [this] {
                // Having no labels now is not enough: if the last picture had some, it must be
                // drawn once more to be rid of them.
                return labels.Count() == 0 && labelledPicture != Display::Instance().DrawnPictures() &&
                       CanvasesUnchanged();
            },
    });
};

Vector2 PixelsOf(const Handle<Camera>& camera) {
    if (camera) return {camera->PixelWidth(), camera->PixelHeight()};
    return {Screen::Instance().Width(), Screen::Instance().Height()};
}

}  // namespace

base::Event<Painter&>& ImmediateLabel::Drawing() {
    return base::Static<Canvases>().labels;
}

base::Event<>& Canvas::WillRender() {
    return base::Static<Canvases>().willRender;
}

void Canvas::ForceUpdateCanvases() {
    // By index, because a component that hears of its new size may change the list.
    const std::vector<Canvas*>& roots = Roots();
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->FitToScreen();
    Layout::Flush();
}

const std::vector<Canvas*>& Canvas::Roots() {
    return base::Static<Canvases>().roots;
}

void Canvas::Describe(Fields& fields) {
    fields("mode", mode)("worldCamera", worldCamera)("planeDistance", planeDistance)("sortingOrder", sortingOrder);
    fields("overrideSorting", overrideSorting)("receivesPointer", receivesPointer);
}

Canvas* Canvas::OuterCanvas() const {
    // Starts at the parent, so a canvas does not find itself. A dying one is passed over, and the
    // search goes on above it.
    for (Handle<Transform> at = GetTransform().Parent(); at; at = at->Parent())
        if (Canvas* canvas = at->Owner().GetComponent<Canvas>().Get(); canvas && !canvas->IsDying()) return canvas;
    return nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* outer = OuterCanvas();
    return outer ? outer->RootCanvas() : *this;
}

Handle<Camera> Canvas::EventCamera() {
    const Canvas& root = RootCanvas();
    // A world canvas falls back to the main camera. One in Camera mode does not: without its
    // camera it gets null, as an overlay does, and is then fitted to the screen's pixels.
    if (root.mode == CanvasMode::World) return root.worldCamera ? root.worldCamera : Camera::Main();
    return root.mode == CanvasMode::Camera ? root.worldCamera : nullptr;
}

float Canvas::ScaleFactor() {
    const Handle<CanvasScaler> scaler = RootCanvas().Owner().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled() || RootCanvas().mode == CanvasMode::World) return 1;
    return scaler->ScaleFor(PixelsOf(EventCamera()));
}

void Canvas::OnCreate() {
    UIComponent::OnCreate();
    // Canvases below may have been roots until now, and have to leave the list.
    RefreshInnerCanvases();
}

void Canvas::OnDestroy() {
    // Needed when only the component goes and its object stays, since the canvases below may then
    // become roots.
    if (!Owner().IsDying()) RefreshInnerCanvases();
}

void Canvas::RefreshInnerCanvases() {
    for (const Handle<Canvas>& inner : Owner().GetComponentsInChildren<Canvas>())
        if (inner && inner.Get() != this) inner->Refresh();
}

void Canvas::Refresh() {
    std::vector<Canvas*>& roots = base::Static<Canvases>().roots;
    const bool inner = OuterCanvas() != nullptr;
    if (inner || !IsActiveAndEnabled()) {
        std::erase(roots, this);
    } else {
        const auto at = std::lower_bound(roots.begin(), roots.end(), this, [](const Canvas* a, const Canvas* b) {
            return a->InstanceId() < b->InstanceId();
        });
        // Refresh may run many times for one canvas, and the search by id also shows whether it is
        // listed already.
        if (at == roots.end() || *at != this) roots.insert(at, this);
        FitToScreen();
    }

    // A canvas that was fitted as a root and now lies inside another gets its saved scale and
    // placement back. Emptying m_OwnPose lets a later fitting save them anew.
    if (!inner || !m_OwnPose) return;
    const Pose pose = *std::exchange(m_OwnPose, std::nullopt);
    UIRect& rect = GetRect();
    rect.SetLocalPosition({});
    rect.SetLocalRotation({});
    rect.SetLocalScale(pose.scale);
    rect.SetPlacement(pose.placement);
}

void Canvas::FitToScreen() {
    if (mode == CanvasMode::World) return;
    UIRect& rect = GetRect();
    // Saved only at the first fitting, because afterwards the rect holds fitted values and its own
    // would be lost.
    if (!m_OwnPose) m_OwnPose = {rect.GetPlacement(), rect.LocalScale()};

    const Handle<Camera> camera = EventCamera();
    const Vector2 pixels = PixelsOf(camera);
    const Vector2 size = pixels / ScaleFactor();
    const float worldHeight = camera ? 2 * camera->HalfViewAt(planeDistance).y : pixels.y;
    // Divided out below, so that a scaled parent does not change how large the canvas appears.
    const Vector3 inherited = rect.Parent() ? rect.Parent()->WorldScale() : Vector3(1);

    // The canvas is size.y units high and must cover worldHeight. Without a camera, 1920 by 1080
    // pixels at a scale factor of 1.5 make a size of 1280 by 720, and 1080 / 720 scales it by 1.5
    // on each axis.
    rect.SetLocalScale(Vector3(worldHeight / size.y) / inherited);
    rect.SetRotation(camera ? camera->GetTransform().Rotation() : Quaternion());
    rect.SetPlacement({.anchoredPosition = rect.AnchoredPosition(), .sizeOffset = size});
    // Without a camera a world unit is a pixel, so a screen of 1920 by 1080 has its centre at
    // (960, 540).
    if (!IsDying())
        rect.SetPosition(camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, planeDistance}) : Vector3(pixels / 2.f, 0));
}

void CanvasScaler::Describe(Fields& fields) {
    fields("mode", mode)("scaleFactor", scaleFactor)("referenceResolution", referenceResolution);
    fields("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    // A match of 0 follows the width alone and 1 the height alone. With ratios of 4 and 1, a match
    // of 0.5 gives 2 * 1 = 2.
    const Vector2 ratio = screenSize / referenceResolution;
    const float match = Clamp01(matchWidthOrHeight);

    // A geometric mean: twice as wide and half as high cancel out.
    const float scale =
        mode == ScaleMode::ConstantPixelSize ? scaleFactor : std::pow(ratio.x, 1 - match) * std::pow(ratio.y, match);
    // A reference side of 0 can make the scale infinite, zero or not a number. Callers divide by
    // the result, so such values become 1.
    return std::isnormal(scale) && scale > 0 ? scale : 1;
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", alpha)("interactable", m_Interactable)("blocksRaycasts", blocksRaycasts);
}

void CanvasGroup::SetInteractable(bool interactable) {
    m_Interactable = interactable;
    // Runs after the new value is stored, for the controls on this object and below it, so that a
    // refresh which asks the group sees the new state.
    RefreshControls();
}

void CanvasGroup::RefreshControls() {
    for (const Handle<Control>& control : Owner().GetComponentsInChildren<Control>()) control->RefreshTint();
}

}  // namespace adit::engine
