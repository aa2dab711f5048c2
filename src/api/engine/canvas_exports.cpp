#include "api/exports.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;
using OptionalCamera = std::optional<Handle<Camera>>;

/// A field whose change has the layout computed again.
template <auto Field, class T>
void LayoutField(lua::ClassExport<T>& table, std::string_view name) {
    using Value = std::remove_reference_t<decltype(std::declval<T>().*Field)>;
    table.Property(
        name, [](T& self) { return self.*Field; },
        [](T& self, const Value& value) {
            self.*Field = value;
            self.MarkLayoutDirty();
        });
}

/// Whether there is such a point, and the point.
template <class Point>
std::pair<bool, Point> Found(const std::optional<Point>& point) {
    return {point.has_value(), point.value_or(Point())};
}

void ExportRect() {
    using R = UIRect;
    lua::Scope("Engine")
        .Class<R, Transform>("UIRect")
        .Property<&R::AnchorMin, &R::SetAnchorMin>("anchorMin")
        .Property<&R::AnchorMax, &R::SetAnchorMax>("anchorMax")
        .Property<&R::Pivot, &R::SetPivot>("pivot")
        .Property<&R::AnchoredPosition, &R::SetAnchoredPosition>("anchoredPosition")
        .Property<&R::SizeOffset, &R::SetSizeOffset>("sizeOffset")
        .Property<&R::OffsetMin, &R::SetOffsetMin>("offsetMin")
        .Property<&R::OffsetMax, &R::SetOffsetMax>("offsetMax")
        .Property<&R::Size, &R::SetSize>("size")
        .Property<&R::LocalRect>("rect")
        .Method("GetWorldCorners",
                [](R& self) {
                    const auto corners = self.WorldCorners();
                    return std::vector(corners.begin(), corners.end());
                })
        .Method("ScreenToWorldPoint",
                [](R& self, Vector2 point, OptionalCamera camera) {
                    return Found(self.ScreenToWorld(point, camera.value_or(nullptr)));
                })
        .Method("ScreenToLocalPoint",
                [](R& self, Vector2 point, OptionalCamera camera) {
                    return Found(self.ScreenToLocal(point, camera.value_or(nullptr)));
                })
        .Method("ContainsScreenPoint", [](R& self, Vector2 point, OptionalCamera camera) {
            return self.ContainsScreenPoint(point, camera.value_or(nullptr));
        });
}

void ExportCanvas(const lua::Scope& scope) {
    scope.Enum<CanvasMode>("CanvasMode");
    scope.Class<Canvas, Component>("Canvas")
        .Field<&Canvas::mode>("mode")
        .Field<&Canvas::worldCamera>("worldCamera")
        .Field<&Canvas::planeDistance>("planeDistance")
        .Field<&Canvas::sortingOrder>("sortingOrder")
        .Field<&Canvas::overrideSorting>("overrideSorting")
        .Field<&Canvas::receivesPointer>("receivesPointer")
        .Property<&Canvas::RootCanvas>("rootCanvas")
        .Property<&Canvas::ScaleFactor>("scaleFactor")
        .StaticProperty<&Canvas::WillRender>("willRender")
        .Static<&Canvas::ForceUpdateCanvases>("ForceUpdateCanvases");

    scope.Enum<ScaleMode>("ScaleMode");
    scope.Class<CanvasScaler, Component>("CanvasScaler")
        .Field<&CanvasScaler::mode>("mode")
        .Field<&CanvasScaler::scaleFactor>("scaleFactor")
        .Field<&CanvasScaler::referenceResolution>("referenceResolution")
        .Field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight");

    scope.Class<CanvasGroup, Component>("CanvasGroup")
        .Field<&CanvasGroup::alpha>("alpha")
        .Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts")
        .Property<&CanvasGroup::IsInteractable, &CanvasGroup::SetInteractable>("interactable");
    scope.Class<Clip, Component>("Clip");
}

void ExportLayouts(const lua::Scope& scope) {
    scope.Enum<Alignment>("Alignment");
    scope.Class<Layout>("Layout")
        .Static<&Layout::Rebuild>("Rebuild")
        .Static<&Layout::MarkDirty>("MarkDirty")
        .Static("GetPreferredSize", [](UIRect& rect) {
            return Vector2(Layout::InputOf(rect, kAxisX).preferred, Layout::InputOf(rect, kAxisY).preferred);
        });

    auto item = scope.Class<LayoutItem, Component>("LayoutItem");
    LayoutField<&LayoutItem::minSize>(item, "minSize");
    LayoutField<&LayoutItem::preferredSize>(item, "preferredSize");
    LayoutField<&LayoutItem::flexibleSize>(item, "flexibleSize");
    LayoutField<&LayoutItem::ignoreLayout>(item, "ignoreLayout");

    auto fitter = scope.Class<ContentFitter, Component>("ContentFitter");
    LayoutField<&ContentFitter::fitWidth>(fitter, "fitWidth");
    LayoutField<&ContentFitter::fitHeight>(fitter, "fitHeight");

    auto group = scope.Class<LayoutGroup, Component>("LayoutGroup");
    LayoutField<&LayoutGroup::padding>(group, "padding");
    LayoutField<&LayoutGroup::alignment>(group, "alignment");

    auto linear = scope.Class<LinearLayout, LayoutGroup>("LinearLayout");
    LayoutField<&LinearLayout::spacing>(linear, "spacing");
    LayoutField<&LinearLayout::controlChildWidth>(linear, "controlChildWidth");
    LayoutField<&LinearLayout::controlChildHeight>(linear, "controlChildHeight");
    LayoutField<&LinearLayout::expandChildWidth>(linear, "expandChildWidth");
    LayoutField<&LinearLayout::expandChildHeight>(linear, "expandChildHeight");
    scope.Class<HorizontalLayout, LinearLayout>("HorizontalLayout");
    scope.Class<VerticalLayout, LinearLayout>("VerticalLayout");

    auto grid = scope.Class<GridLayout, LayoutGroup>("GridLayout");
    LayoutField<&GridLayout::cellSize>(grid, "cellSize");
    LayoutField<&GridLayout::spacing>(grid, "spacing");
    LayoutField<&GridLayout::columns>(grid, "columns");
}

void ExportEventSystem(const lua::Scope& scope) {
    scope.Class<RaycastResult>("RaycastResult")
        .ReadOnlyField<&RaycastResult::sceneObject>("sceneObject")
        .ReadOnlyField<&RaycastResult::camera>("camera")
        .ReadOnlyField<&RaycastResult::worldPosition>("worldPosition")
        .ReadOnlyField<&RaycastResult::worldNormal>("worldNormal")
        .ReadOnlyField<&RaycastResult::distance>("distance");

    scope.Class<PointerData>("PointerData")
        .Constructor<>()
        .Field<&PointerData::pointerId>("pointerId")
        .Field<&PointerData::position>("position")
        .Field<&PointerData::delta>("delta")
        .Field<&PointerData::pressPosition>("pressPosition")
        .Field<&PointerData::scrollDelta>("scrollDelta")
        .Field<&PointerData::dragging>("dragging")
        .ReadOnlyField<&PointerData::currentRaycast>("currentRaycast")
        .ReadOnlyField<&PointerData::pressRaycast>("pressRaycast")
        .ReadOnlyField<&PointerData::pressedObject>("pressedObject")
        .ReadOnlyField<&PointerData::draggedObject>("draggedObject");

    scope.Class<EventSystem, Component>("EventSystem")
        .StaticProperty<&EventSystem::Current>("current")
        .Field<&EventSystem::dragThreshold>("dragThreshold")
        .Property<&EventSystem::Selected, &EventSystem::SetSelected>("selected")
        .Method<&EventSystem::RaycastAll>("RaycastAll")
        .Method("IsPointerOverObject",
                [](EventSystem& self, std::optional<int> pointerId) {
                    return self.IsPointerOverObject(pointerId.value_or(PointerData::kMouse));
                })
        .Method("IsPositionOverObject",
                [](EventSystem& self, Vector2 position) { return !self.RaycastAll(position).empty(); })
        .Method("IsPositionOverObject",
                [](EventSystem& self, Vector3 position) { return !self.RaycastAll(position).empty(); });

    scope.Class<PointerEvents, Component>("PointerEvents")
        .Field<&PointerEvents::onEnter>("onEnter")
        .Field<&PointerEvents::onExit>("onExit")
        .Field<&PointerEvents::onDown>("onDown")
        .Field<&PointerEvents::onUp>("onUp")
        .Field<&PointerEvents::onClick>("onClick")
        .Field<&PointerEvents::onBeginDrag>("onBeginDrag")
        .Field<&PointerEvents::onDrag>("onDrag")
        .Field<&PointerEvents::onEndDrag>("onEndDrag")
        .Field<&PointerEvents::onDrop>("onDrop");

    scope.Class<PhysicsRaycaster, Component>("PhysicsRaycaster").Field<&PhysicsRaycaster::eventMask>("eventMask");
}

}  // namespace

void ExportCanvases() {
    const lua::Scope scope("Engine.UI");
    ExportRect();
    ExportCanvas(scope);
    ExportLayouts(scope);
    ExportEventSystem(scope);
}

}  // namespace adit::api
