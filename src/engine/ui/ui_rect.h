#pragma once

#include <array>
#include <optional>

#include "engine/transform.h"
#include "engine/ui/alignment.h"

namespace adit::engine {

class Camera;

/// The transform of a UI object: a rectangle that hangs in its parent's.
///
/// The two anchors are points of the parent, as fractions of its size. The rectangle is as large as the area between
/// them plus the size offset. Its pivot, a fraction of its own size, is its local origin, and lies at the anchored
/// position from the same fraction of that area. A parent that is no rectangle counts as a point.
class UIRect final : public Transform {
public:
    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition;
        Vector2 sizeOffset;

        bool operator==(const Placement&) const = default;
    };

    /// Null when the transform is missing or no rectangle.
    static UIRect* From(Transform* transform) { return dynamic_cast<UIRect*>(transform); }

    /// The object's rectangle, which takes the place of a plain transform.
    static UIRect& Of(SceneObject& object);

    void Describe(Fields& fields) override;

    const Placement& GetPlacement() const { return m_Placement; }
    void SetPlacement(const Placement& placement);

    Vector2 AnchorMin() const { return m_Placement.anchorMin; }
    Vector2 AnchorMax() const { return m_Placement.anchorMax; }
    Vector2 Pivot() const { return m_Placement.pivot; }
    Vector2 AnchoredPosition() const { return m_Placement.anchoredPosition; }
    Vector2 SizeOffset() const { return m_Placement.sizeOffset; }
    void SetAnchorMin(Vector2 anchor) { Set(&Placement::anchorMin, anchor); }
    void SetAnchorMax(Vector2 anchor) { Set(&Placement::anchorMax, anchor); }
    void SetPivot(Vector2 pivot) { Set(&Placement::pivot, pivot); }
    void SetAnchoredPosition(Vector2 position) { Set(&Placement::anchoredPosition, position); }
    void SetSizeOffset(Vector2 offset) { Set(&Placement::sizeOffset, offset); }

    /// From the lower anchor to the bottom left corner, and from the upper anchor to the top right one. Setting one
    /// leaves the other corner where it is.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vector2 min, Vector2 max);

    Vector2 Size() const;

    /// Keeps the anchors.
    void SetSize(Vector2 size);
    void SetSizeAlong(Axis axis, float size);

    /// In its own space.
    Rect LocalRect() const;

    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(const Vector3& position) override;

    /// Where the ray through the screen point meets the rectangle's plane. On a canvas that is laid over the screen no
    /// camera is involved; on any other, its own camera serves when none is given.
    std::optional<Vector3> ScreenToWorld(Vector2 screenPoint, const Handle<Camera>& camera) const;
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const Handle<Camera>& camera) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Handle<Camera>& camera) const;

    /// A layout claims the rectangles that it places, and places them again when someone else changes them.
    void SetDriver(Handle<Component> layout);
    const Handle<Component>& Driver() const { return m_Driver; }

    /// The layout lets go of the rectangle because it no longer takes part, and the rectangle gets back the placement
    /// that it had when it was claimed, as if it had never been.
    void LetGo();

    /// Tells the components here and below of a size that they have not heard of yet.
    void ForceUpdate();

protected:
    void OnCreate() override { m_KnownSize = Size(); }
    void OnEnable() override { MarkParentLayout(); }
    void OnDisable() override { MarkParentLayout(); }
    void OnParentChanged() override;

private:
    void Set(Vector2 Placement::*member, Vector2 value);
    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    void MarkParentLayout() const;

    Placement m_Placement;
    Vector2 m_KnownSize;
    Handle<Component> m_Driver;
    std::optional<Placement> m_OwnPlacement;
};

/// What a layout should give an object along one axis. A negative value states nothing.
struct LayoutInput {
    float min = -1;
    float preferred = -1;

    /// Its weight when spare room is shared out.
    float flexible = -1;
};

/// A component that works on its object's rectangle. An object that has none gets one.
class UIComponent : public Component {
public:
    UIRect& GetRect() const { return UIRect::Of(Owner()); }

    /// Has the layout that this object takes part in computed again before the next drawing.
    void MarkLayoutDirty();

protected:
    void OnCreate() override { GetRect(); }

    /// Only while enabled.
    virtual void OnRectResized() {}

private:
    friend class Layout;
    friend class UIRect;

    // A layout is computed for the widths and then for the heights: all inputs from the leaves up, then all rectangles
    // from the top down.
    virtual void CalculateLayoutInput(Axis) {}
    virtual LayoutInput GetLayoutInput(Axis) { return {}; }
    virtual void SetLayoutAlong(Axis) {}
};

}  // namespace adit::engine
