#pragma once

#include "engine/ui/ui_rect.h"

namespace adit::engine {

/// Computes the layouts that have changed, once a frame and before the drawing.
class Layout {
public:
    static void MarkDirty(UIRect& rect);

    /// Computes every changed layout now.
    static void Flush();

    /// Computes the layout of the rectangle, and of the layout groups in it, now.
    static void Rebuild(UIRect& root);

    /// What the object's components ask for. No value is negative, and the preferred size is at least the minimum.
    static LayoutInput InputOf(UIRect& rect, Axis axis);

    /// The size along the axis that the object is about to have: what it prefers where a ContentFitter fits it so,
    /// which the fitter gives it only after its parent has placed it; otherwise the size that it has.
    static float SizeOf(UIRect& rect, Axis axis);

    Layout();

private:
    static void Measure(UIRect& rect, Axis axis);
    static void Arrange(UIRect& rect, Axis axis);

    std::vector<Handle<UIRect>> m_Dirty;
    const UIRect* m_Rebuilding = nullptr;
    base::Subscription m_Phase;
};

/// A component that has a say in a layout. Whoever changes one of its fields calls MarkLayoutDirty().
class LayoutComponent : public UIComponent {
protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
};

/// Overrides what its object asks of a layout. A negative value overrides nothing.
class LayoutItem final : public LayoutComponent {
public:
    void Describe(Fields& fields) override;

    Vector2 minSize{-1, -1};
    Vector2 preferredSize{-1, -1};
    Vector2 flexibleSize{-1, -1};

    /// The parent's layout group leaves the object alone.
    bool ignoreLayout = false;
};

/// Gives its object the size that it prefers: that of its text, its sprite or its layout group's children.
class ContentFitter final : public LayoutComponent {
public:
    void Describe(Fields& fields) override;

    bool fitWidth = false;
    bool fitHeight = false;

private:
    void SetLayoutAlong(Axis axis) override;
};

/// The base of the components that place their object's children.
class LayoutGroup : public LayoutComponent {
public:
    void Describe(Fields& fields) override;

    Edges padding;
    Alignment alignment = Alignment::TopLeft;

protected:
    void OnDisable() override;
    void OnChildrenChanged() override { MarkLayoutDirty(); }

    /// The active children that take part, in order.
    std::vector<UIRect*> LayoutChildren() const;

    void ReportInput(Axis axis, const LayoutInput& input) { m_Inputs[axis] = input; }
    LayoutInput GetLayoutInput(Axis axis) override { return m_Inputs[axis]; }

    void ReleaseChildren();

    /// Lets go of each child that it placed and that now ignores the layout.
    void LetGoOfIgnored();

    /// `start` counts from the left or the top edge.
    void PlaceChild(UIRect& child, Axis axis, float start, float size);

    float PaddingAlong(Axis axis) const { return padding[axis] + padding[axis + 2]; }

    /// Where a run of this length starts when it is aligned inside the padding.
    float AlignedStart(Axis axis, float length) const;

private:
    std::array<LayoutInput, 2> m_Inputs;
};

/// Puts the children one after the other.
class LinearLayout : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    float spacing = 0;

    /// The children get the size that they ask for, in place of the one that they have.
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    /// Every child takes a share of the spare room.
    bool expandChildWidth = false;
    bool expandChildHeight = false;

protected:
    explicit LinearLayout(Axis direction) : m_Direction(direction) {}

private:
    void CalculateLayoutInput(Axis axis) override;
    void SetLayoutAlong(Axis axis) override;

    bool Controls(Axis axis) const { return axis == kAxisX ? controlChildWidth : controlChildHeight; }
    LayoutInput ChildInput(UIRect& child, Axis axis) const;
    void PlaceInCell(UIRect& child, Axis axis, float start, float cell);

    Axis m_Direction;
};

class HorizontalLayout final : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(kAxisX) {}
};

class VerticalLayout final : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(kAxisY) {}
};

/// Puts the children into cells of one size, row by row from the top left.
class GridLayout final : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    Vector2 cellSize{100, 100};
    Vector2 spacing;

    /// 0 for as many as fit.
    int columns = 0;

private:
    void CalculateLayoutInput(Axis axis) override;
    void SetLayoutAlong(Axis axis) override;

    size_t ColumnsFor(size_t children) const;
    float Span(Axis axis, size_t cells) const;
};

}  // namespace adit::engine
