/*
 * Places a rectangle by anchors in its parent, a pivot and offsets, and turns this into sizes,
 * corners and hits of screen points. Positions and sizes are worked out from m_Placement at each
 * call, up through the parents as far as needed. Changes of placement go through SetPlacement, and
 * ForceUpdate then compares the size with m_KnownSize, tells layouts and components, and goes down
 * to the children. While a layout drives the rectangle, its own placement is kept aside, and LetGo
 * restores it.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace adit::engine {
namespace {

struct AnchorPreset {
    std::string_view name;
    float minX, minY, maxX, maxY;
};

// The y axis points up, so the presets at the top have a y of 1.
constexpr AnchorPreset kAnchorPresets[] = {
    {"TopLeft", 0, 1, 0, 1},           {"Top", 0.5f, 1, 0.5f, 1},          {"TopRight", 1, 1, 1, 1},
    {"Left", 0, 0.5f, 0, 0.5f},        {"Center", 0.5f, 0.5f, 0.5f, 0.5f}, {"Right", 1, 0.5f, 1, 0.5f},
    {"BottomLeft", 0, 0, 0, 0},        {"Bottom", 0.5f, 0, 0.5f, 0},       {"BottomRight", 1, 0, 1, 0},
    {"Stretch", 0, 0, 1, 1},           {"StretchTop", 0, 1, 1, 1},         {"StretchBottom", 0, 0, 1, 0},
    {"StretchLeft", 0, 0, 0, 1},       {"StretchRight", 1, 0, 1, 1},       {"StretchAcross", 0, 0.5f, 1, 0.5f},
    {"StretchDown", 0.5f, 0, 0.5f, 1},
};

/// Here a value that is not a number equals itself, or it would keep a layout busy for ever.
bool Same(Vector2 left, Vector2 right) {
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return same(left.x, right.x) && same(left.y, right.y);
}

}  // namespace

/// The field "anchor" names a preset of both anchors and the pivot.
template <>
struct detail::FieldKind<UIRect::Placement> {
    static void Read(UIRect::Placement& placement, const base::JsonValue& json, ObjectBuilder&) {
        for (const AnchorPreset& preset : kAnchorPresets) {
            if (preset.name != json.Text()) continue;
            placement.anchorMin = {preset.minX, preset.minY};
            placement.anchorMax = {preset.maxX, preset.maxY};
            // The pivot is the middle of the anchors: "StretchTop" gives (0.5, 1). Position and
            // size are left as they are.
            placement.pivot = (placement.anchorMin + placement.anchorMax) / 2.f;
            return;
        }
        std::vector<std::string_view> names;
        for (const AnchorPreset& preset : kAnchorPresets) names.push_back(preset.name);
        detail::FailUnknownName(json, "anchor", names);
    }

    static void Remap(UIRect::Placement&, const ObjectMap&) {}
};

UIRect& UIRect::Of(SceneObject& object) {
    UIRect* rect = From(&object.GetTransform());
    return rect ? *rect : *object.AddComponent<UIRect>();
}

void UIRect::Describe(Fields& fields) {
    Transform::Describe(fields);
    // The preset and the separate fields write to the same placement, with the preset described
    // first so that the others can refine it.
    fields("anchor", m_Placement)("anchorMin", m_Placement.anchorMin)("anchorMax", m_Placement.anchorMax);
    fields("pivot", m_Placement.pivot)("position", m_Placement.anchoredPosition)("size", m_Placement.sizeOffset);
}

void UIRect::SetPlacement(const Placement& placement) {
    if (placement == m_Placement) return;
    m_Placement = placement;
    SceneRevision::Advance();
    // A driven rectangle that is moved by hand has its place worked out again, if the parent has a
    // layout group.
    if (m_Driver) MarkParentLayout();
    ForceUpdate();
}

void UIRect::SetDriver(Handle<Component> layout) {
    if (!layout)
        m_OwnPlacement.reset();
    else if (!m_Driver)
        m_OwnPlacement = m_Placement;
    m_Driver = std::move(layout);
}

void UIRect::LetGo() {
    if (!m_Driver) return;
    // The driver goes first, so that restoring the placement does not mark the parent's layout
    // through SetPlacement.
    m_Driver = nullptr;
    if (const std::optional<Placement> own = std::exchange(m_OwnPlacement, std::nullopt)) SetPlacement(*own);
}

void UIRect::Set(Vector2 Placement::*member, Vector2 value) {
    Placement placement = m_Placement;
    placement.*member = value;
    SetPlacement(placement);
}

// The offsets are the distances of the lower left and upper right corners from the anchors. At
// position 10, with a size offset of 100 and a pivot of 0.5, they are -40 and 60 along x.
Vector2 UIRect::OffsetMin() const {
    return AnchoredPosition() - SizeOffset() * Pivot();
}

Vector2 UIRect::OffsetMax() const {
    return AnchoredPosition() + SizeOffset() * (1.f - Pivot());
}

void UIRect::SetOffsets(Vector2 min, Vector2 max) {
    // The inverse of OffsetMin and OffsetMax: -40 and 60 with a pivot of 0.5 give back position 10
    // and size offset 100.
    SetPlacement({AnchorMin(), AnchorMax(), Pivot(), min + (max - min) * Pivot(), max - min});
}

Vector2 UIRect::Size() const {
    // With both anchors at one point the parent's size has no effect, so the walk up the parents
    // ends here.
    const UIRect* parent = AnchorMin() == AnchorMax() ? nullptr : From(Parent().Get());
    // In a parent 400 wide, anchors at 0 and 1 and an offset of -20 make a width of 380.
    return parent ? parent->Size() * (AnchorMax() - AnchorMin()) + SizeOffset() : SizeOffset();
}

void UIRect::SetSize(Vector2 size) {
    SetSizeOffset(size - ParentRect().Size() * (AnchorMax() - AnchorMin()));
}

// Solves Size() for the offset along one axis and leaves the other untouched.
void UIRect::SetSizeAlong(Axis axis, float size) {
    Vector2 offset = SizeOffset();
    offset[axis] = size - ParentRect().Size()[axis] * (AnchorMax() - AnchorMin())[axis];
    SetSizeOffset(offset);
}

Rect UIRect::LocalRect() const {
    const Vector2 size = Size();
    // The pivot is the origin: a width of 200 with a pivot of 0.25 runs from -50 to 150.
    return {-size.x * Pivot().x, -size.y * Pivot().y, size.x, size.y};
}

std::array<Vector3, 4> UIRect::WorldCorners() const {
    const Rect rect = LocalRect();
    const Vector2 min = rect.Min();
    const Vector2 max = rect.Max();
    // The corners go round from the bottom left by way of the top left.
    return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
            TransformPoint({max.x, min.y, 0})};
}

Rect UIRect::ParentRect() const {
    const UIRect* parent = From(Parent().Get());
    return parent ? parent->LocalRect() : Rect();
}

// The point in the parent's space from which the anchored position counts. In a parent from -200
// to 200, anchors at 0 and 1 with a pivot of 0.5 put it at 0.
Vector2 UIRect::AnchorPoint() const {
    const Rect parent = ParentRect();
    return parent.Min() + parent.Size() * (AnchorMin() + (AnchorMax() - AnchorMin()) * Pivot());
}

// Only z comes from the base class; x and y follow from the placement, so they move with the
// parent's size.
Vector3 UIRect::LocalPosition() const {
    return {AnchorPoint() + AnchoredPosition(), Transform::LocalPosition().z};
}

void UIRect::SetLocalPosition(const Vector3& position) {
    // The depth is stored separately because the placement has none. SetAnchoredPosition may find
    // nothing changed, and z must be kept even then.
    Transform::SetLocalPosition({0, 0, position.z});
    SetAnchoredPosition(Vector2(position) - AnchorPoint());
}

std::optional<Vector3> UIRect::ScreenToWorld(Vector2 screenPoint, const Handle<Camera>& camera) const {
    Handle<Camera> eye = camera;
    if (const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>()) {
        const Handle<Camera> own = canvas->EventCamera();
        // A canvas without an event camera overrules the caller's camera. Where it has one, the
        // caller's goes first and the canvas's fills in if none is given.
        if (!own || !eye) eye = own;
    }

    const Vector3 normal = Forward();
    if (eye) {
        const Ray ray = eye->ScreenPointToRay(screenPoint);
        const std::optional<float> distance = ray.DistanceToPlane(normal, Position());
        return distance ? std::optional(ray.PointAt(*distance)) : std::nullopt;
    }
    // Without a camera, screen units are world units and the view runs along z. A plane seen
    // edge-on has no single depth at the point, and the division below would fail.
    if (!(std::abs(normal.z) > 1e-6f)) return std::nullopt;
    return Vector3(screenPoint, glm::dot(normal, Position() - Vector3(screenPoint, 0)) / normal.z);
}

std::optional<Vector2> UIRect::ScreenToLocal(Vector2 screenPoint, const Handle<Camera>& camera) const {
    const std::optional<Vector3> world = ScreenToWorld(screenPoint, camera);
    return world ? std::optional(Vector2(InverseTransformPoint(*world))) : std::nullopt;
}

bool UIRect::ContainsScreenPoint(Vector2 screenPoint, const Handle<Camera>& camera) const {
    const Vector3 scale = WorldScale();
    // A rectangle scaled to nothing has no inverse to bring the point into its space, so this is
    // tested first.
    if (scale.x == 0 || scale.y == 0) return false;
    const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
    return local && LocalRect().Contains(*local);
}

void UIRect::ForceUpdate() {
    if (IsDying()) return;
    const Vector2 size = Size();
    // The new size is stored before the hooks run. A hook that comes back here with the size
    // unchanged stops at once instead of going round for ever.
    if (Same(size, std::exchange(m_KnownSize, size))) return;
    Layout::MarkDirty(*this);

    // By index, because a hook may change either list.
    const std::vector<Component*>& components = Owner().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* component = dynamic_cast<UIComponent*>(components[i]);
        if (component && component->IsActiveAndEnabled()) component->Invoke([&] { component->OnRectResized(); });
    }
    // Children are visited only after a change of size here, and one whose own size stays the same
    // ends the descent in its branch.
    for (size_t i = 0; i < Children().size(); ++i)
        if (UIRect* child = From(Children()[i])) child->ForceUpdate();
}

void UIRect::OnParentChanged() {
    // Under another parent the driver no longer applies. Unlike LetGo, this forgets the saved
    // placement and keeps the one the layout gave.
    if (m_Driver && Parent().Get() != &m_Driver->GetTransform()) SetDriver(nullptr);
    // The size may depend on the new parent even though the placement is the same.
    ForceUpdate();
}

void UIRect::MarkParentLayout() const {
    UIRect* parent = From(Parent().Get());
    if (parent && parent->Owner().GetComponent<LayoutGroup>()) Layout::MarkDirty(*parent);
}

void UIComponent::MarkLayoutDirty() {
    // On an object with a plain transform there is no layout to mark, and nothing happens.
    if (UIRect* rect = UIRect::From(&GetTransform())) Layout::MarkDirty(*rect);
}

}  // namespace adit::engine
