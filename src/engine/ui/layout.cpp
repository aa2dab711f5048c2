/*
 * Sizes and places rectangles whose parents lay out their children. A change queues the topmost of
 * the groups directly above it, and a flush rebuilds the queued roots. For each axis a rebuild
 * gathers wishes from the leaves up with CalculateLayoutInput, then hands out sizes from the root
 * down with SetLayoutAlong. The groups store their wishes between the two steps, so arranging
 * relies on a measurement of the same axis.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

// A layout resizes rectangles that hold layouts of their own. What has not settled by then waits for the next frame.
constexpr int kMaxRounds = 16;

template <class T>
T* FindEnabled(const Transform& transform) {
    for (Component* component : transform.Owner().Components())
        if (T* match = component->IsActiveAndEnabled() ? dynamic_cast<T*>(component) : nullptr) return match;
    return nullptr;
}

/// By index, because the visit may change the list.
template <class Visit>
void ForEachEnabled(UIRect& rect, const Visit& visit) {
    if (rect.IsDying()) return;
    const std::vector<Component*>& components = rect.Owner().Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* component = components[i]->IsActiveAndEnabled() ? dynamic_cast<UIComponent*>(components[i]) : nullptr)
            visit(*component);
}

// Does nothing without an enabled group, so a rebuild goes down only as far as groups follow on
// one another. A child without a group is still visited, but its own children are not.
template <class Visit>
void ForEachChildOfGroup(UIRect& rect, const Visit& visit) {
    if (rect.IsDying() || !FindEnabled<LayoutGroup>(rect)) return;
    for (size_t i = 0; i < rect.Children().size(); ++i)
        if (UIRect* child = UIRect::From(rect.Children()[i])) visit(*child);
}

}  // namespace

Layout::Layout() : m_Phase(Application::Instance().On(Phase::Layout).Subscribe(&Layout::Flush)) {}

// Climbs for as long as the parent has an enabled group, because a new size can change what each
// of those groups asks for.
void Layout::MarkDirty(UIRect& rect) {
    UIRect* root = &rect;
    for (UIRect* parent; (parent = UIRect::From(root->Parent().Get())) && FindEnabled<LayoutGroup>(*parent);)
        root = parent;
    if (!FindEnabled<LayoutGroup>(*root) && !FindEnabled<ContentFitter>(*root)) return;

    Layout& layout = base::Static<Layout>();
    // The root being rebuilt is skipped, or the changes that its own placing makes would queue it
    // again in each round. The look at the last entry catches runs of changes under one root;
    // Flush removes the other duplicates.
    if (root == layout.m_Rebuilding || (!layout.m_Dirty.empty() && layout.m_Dirty.back().Get() == root)) return;
    layout.m_Dirty.emplace_back(root);
}

void Layout::Flush() {
    Layout& layout = base::Static<Layout>();
    for (int round = 0; round < kMaxRounds && !layout.m_Dirty.empty(); ++round) {
        // Marks made during the rebuilds go into the emptied list and wait for the next round, so
        // this loop's vector does not change under it.
        std::vector<Handle<UIRect>> roots = std::exchange(layout.m_Dirty, {});
        // Empty handles have to go first, since the comparison below dereferences what it is
        // given.
        std::erase(roots, Handle<UIRect>());

        // An object is older than its children as a rule, so this order settles most layouts in one round.
        std::sort(roots.begin(), roots.end(),
                  [](const auto& left, const auto& right) { return left->InstanceId() < right->InstanceId(); });
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
        // Tested once more, because rebuilding one root may destroy another that comes later.
        for (const Handle<UIRect>& root : roots)
            if (root) Rebuild(*root);
    }
}

// The width is arranged before the height is measured, since a height can depend on it: a grid
// counts its columns from the width that it was given. The outer root is put back at the end, so a
// nested call does not end its protection in MarkDirty.
void Layout::Rebuild(UIRect& root) {
    Layout& layout = base::Static<Layout>();
    const UIRect* outer = std::exchange(layout.m_Rebuilding, &root);
    for (const Axis axis : {kAxisX, kAxisY}) {
        Measure(root, axis);
        Arrange(root, axis);
    }
    layout.m_Rebuilding = outer;
}

// Children come first, because a group combines what InputOf reports for them.
void Layout::Measure(UIRect& rect, Axis axis) {
    ForEachChildOfGroup(rect, [axis](UIRect& child) { Measure(child, axis); });
    ForEachEnabled(rect, [axis](UIComponent& part) { part.Invoke([&] { part.CalculateLayoutInput(axis); }); });
}

void Layout::Arrange(UIRect& rect, Axis axis) {
    // The object takes its own size before it places its children.
    for (const bool fitters : {true, false})
        ForEachEnabled(rect, [&](UIComponent& part) {
            if (IsA<ContentFitter>(part) == fitters) part.Invoke([&] { part.SetLayoutAlong(axis); });
        });
    ForEachChildOfGroup(rect, [axis](UIRect& child) { Arrange(child, axis); });
}

// Takes the largest wish for each value separately, so components that prefer 80 and 120 give 120.
// A LayoutItem then replaces values, even with smaller ones, and its 0 counts. Raising the
// preferred size comes last: a minimum of 50 with a preference of 30 yields 50.
LayoutInput Layout::InputOf(UIRect& rect, Axis axis) {
    LayoutInput total{0, 0, 0};
    ForEachEnabled(rect, [&](UIComponent& part) {
        const LayoutInput input = part.GetLayoutInput(axis);
        total = {std::max(total.min, input.min), std::max(total.preferred, input.preferred),
                 std::max(total.flexible, input.flexible)};
    });
    if (const LayoutItem* item = FindEnabled<LayoutItem>(rect)) {
        if (item->minSize[axis] >= 0) total.min = item->minSize[axis];
        if (item->preferredSize[axis] >= 0) total.preferred = item->preferredSize[axis];
        if (item->flexibleSize[axis] >= 0) total.flexible = item->flexibleSize[axis];
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

float Layout::SizeOf(UIRect& rect, Axis axis) {
    const ContentFitter* fitter = FindEnabled<ContentFitter>(rect);
    if (fitter && (axis == kAxisX ? fitter->fitWidth : fitter->fitHeight)) return InputOf(rect, axis).preferred;
    return rect.Size()[axis];
}

void LayoutItem::Describe(Fields& fields) {
    fields("minSize", minSize)("preferredSize", preferredSize)("flexibleSize", flexibleSize);
    fields("ignoreLayout", ignoreLayout);
}

void ContentFitter::Describe(Fields& fields) {
    fields("fitWidth", fitWidth)("fitHeight", fitHeight);
}

void ContentFitter::SetLayoutAlong(Axis axis) {
    if (axis == kAxisX ? fitWidth : fitHeight) GetRect().SetSizeAlong(axis, Layout::InputOf(GetRect(), axis).preferred);
}

void LayoutGroup::Describe(Fields& fields) {
    fields("padding", padding)("alignment", alignment);
}

void LayoutGroup::OnDisable() {
    ReleaseChildren();
    LayoutComponent::OnDisable();
}

std::vector<UIRect*> LayoutGroup::LayoutChildren() const {
    std::vector<UIRect*> children;
    for (Transform* transform : GetTransform().Children()) {
        UIRect* child = UIRect::From(transform);
        if (!child || !child->Owner().IsActiveInHierarchy()) continue;
        const Handle<LayoutItem> item = child->Owner().GetComponent<LayoutItem>();
        // A disabled LayoutItem has no say, so its child takes part even with ignoreLayout set.
        if (!item || !item->IsEnabled() || !item->ignoreLayout) children.push_back(child);
    }
    return children;
}

// A child that another driver has taken over in the meantime keeps that driver.
void LayoutGroup::ReleaseChildren() {
    for (Transform* transform : GetTransform().Children())
        if (UIRect* child = UIRect::From(transform); child && child->Driver().Get() == this) child->SetDriver(nullptr);
}

void LayoutGroup::LetGoOfIgnored() {
    // By index, because a child that hears of its new size may change the list.
    const std::vector<Transform*>& children = GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        UIRect* child = UIRect::From(children[i]);
        if (!child || child->Driver().Get() != this) continue;
        const Handle<LayoutItem> item = child->Owner().GetComponent<LayoutItem>();
        if (item && item->IsEnabled() && item->ignoreLayout) child->LetGo();
    }
}

// With both anchors on the parent's top left corner, sizeOffset is the whole size, so it starts
// from the present size to preserve the other axis. The position is that of the pivot, with y
// pointing up: a start of 10, a size of 100 and a pivot of 0.25 give 35 along x and -85 along y.
void LayoutGroup::PlaceChild(UIRect& child, Axis axis, float start, float size) {
    UIRect::Placement placement = child.GetPlacement();
    placement.sizeOffset = child.Size();
    placement.anchorMin = placement.anchorMax = {0, 1};
    placement.sizeOffset[axis] = size;
    placement.anchoredPosition[axis] =
        axis == kAxisX ? start + size * placement.pivot.x : -start - size * (1 - placement.pivot.y);
    child.SetDriver(*this);
    child.SetPlacement(placement);
}

// In a width of 200 with a padding of 10 on each side, a run of 100 leaves 80 to spare, and a
// leading share of 0.5 starts it at 50. A run that is too long makes the spare room negative and
// sticks out by the same shares.
float LayoutGroup::AlignedStart(Axis axis, float length) const {
    const float spare = GetRect().Size()[axis] - PaddingAlong(axis) - length;
    return (axis == kAxisX ? padding.x : padding.w) + spare * LeadingShare(alignment)[axis];
}

void LinearLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("spacing", spacing)("controlChildWidth", controlChildWidth)("controlChildHeight", controlChildHeight);
    fields("expandChildWidth", expandChildWidth)("expandChildHeight", expandChildHeight);
}

// A child whose size is not controlled asks for exactly that size. Expanding gives it a weight of
// at least 1, which enlarges its cell but not the child itself.
LayoutInput LinearLayout::ChildInput(UIRect& child, Axis axis) const {
    const float size = Layout::SizeOf(child, axis);
    LayoutInput input = Controls(axis) ? Layout::InputOf(child, axis) : LayoutInput{size, size, 0};
    if (axis == kAxisX ? expandChildWidth : expandChildHeight) input.flexible = std::max(input.flexible, 1.f);
    return input;
}

// Adds up along the direction and takes the largest across it. Three minimums of 50, a spacing of
// 10 and a padding of 5 at each end report 150 + 20 + 10 = 180.
void LinearLayout::CalculateLayoutInput(Axis axis) {
    const std::vector<UIRect*> children = LayoutChildren();
    const auto combine = [&](float a, float b) { return axis == m_Direction ? a + b : std::max(a, b); };
    LayoutInput total{0, 0, 0};
    for (UIRect* child : children) {
        const LayoutInput input = ChildInput(*child, axis);
        total = {combine(total.min, input.min), combine(total.preferred, input.preferred),
                 combine(total.flexible, input.flexible)};
    }

    float room = PaddingAlong(axis);
    // Without the test for an empty list, size() - 1 would wrap round to a huge number.
    if (axis == m_Direction && !children.empty()) room += spacing * static_cast<float>(children.size() - 1);
    ReportInput(axis, {total.min + room, total.preferred + room, total.flexible});
}

void LinearLayout::SetLayoutAlong(Axis axis) {
    LetGoOfIgnored();
    const float size = GetRect().Size()[axis];
    if (axis != m_Direction) {
        for (UIRect* child : LayoutChildren()) {
            const LayoutInput input = ChildInput(*child, axis);
            const float room = size - PaddingAlong(axis);
            // In a room of 200, a minimum of 50 and a preference of 80 give a cell of 80, or of
            // 200 if the child is flexible. In a room of 40 the cell stays at 50.
            const float cell = std::max(input.min, input.flexible > 0 ? room : std::min(room, input.preferred));
            PlaceInCell(*child, axis, AlignedStart(axis, cell), cell);
        }
        return;
    }

    const LayoutInput total = GetLayoutInput(axis);
    // Padding and spacing are in both totals and cancel out. A size of 150 between a minimum of
    // 100 and a preference of 200 gives 0.5, so each child gets half of what it wants beyond its
    // minimum.
    const float growth = total.preferred > total.min ? (size - total.min) / (total.preferred - total.min) : 0;
    const float spare = std::max(size - total.preferred, 0.f);
    // A spare 100 with weights of 1 and 3 is 25 for each unit of weight, so the children grow by
    // 25 and 75.
    const float sparePerWeight = total.flexible > 0 ? spare / total.flexible : 0;
    const float length = total.flexible > 0 ? size : std::min(size, total.preferred);

    // AlignedStart takes off the padding itself, so the length must come without it.
    float start = AlignedStart(axis, length - PaddingAlong(axis));
    for (UIRect* child : LayoutChildren()) {
        const LayoutInput input = ChildInput(*child, axis);
        const float cell = Lerp(input.min, input.preferred, growth) + input.flexible * sparePerWeight;
        PlaceInCell(*child, axis, start, cell);
        start += cell + spacing;
    }
}

void LinearLayout::PlaceInCell(UIRect& child, Axis axis, float start, float cell) {
    const float size = Controls(axis) ? cell : Layout::SizeOf(child, axis);
    PlaceChild(child, axis, start + (cell - size) * LeadingShare(alignment)[axis], size);
}

void GridLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("cellSize", cellSize)("spacing", spacing)("columns", columns);
}

// The result is at least 1, because the callers divide by it. The last cell has no spacing after
// it, hence the one added to the width: 320 with cells of 100 and a spacing of 10 gives 330 / 110
// = 3.
size_t GridLayout::ColumnsFor(size_t children) const {
    const size_t most = std::max<size_t>(children, 1);
    if (columns > 0) return std::min(most, static_cast<size_t>(columns));

    // The allowance keeps a row that fits exactly from losing its last cell to rounding.
    const float fitting = (GetRect().Size().x - PaddingAlong(kAxisX) + spacing.x + 0.001f) / (cellSize.x + spacing.x);
    // The limit comes before the cast, which a huge or infinite quotient must not reach. A
    // quotient that is not a number fails the comparison and gives one column.
    return fitting >= 1 ? static_cast<size_t>(std::min(fitting, static_cast<float>(most))) : 1;
}

float GridLayout::Span(Axis axis, size_t cells) const {
    return cells == 0 ? 0 : static_cast<float>(cells) * (cellSize[axis] + spacing[axis]) - spacing[axis];
}

void GridLayout::CalculateLayoutInput(Axis axis) {
    const size_t count = LayoutChildren().size();
    const size_t perRow = ColumnsFor(count);
    const auto needed = [&](size_t cells) { return PaddingAlong(axis) + Span(axis, cells); };
    // The columns that fit are not known before the width is, so the wish is for one column at
    // least and a nearly square grid at best: 7 children prefer 3 columns.
    if (axis == kAxisX && columns <= 0)
        return ReportInput(axis, {needed(1), needed(static_cast<size_t>(std::ceil(std::sqrt(count)))), 0});

    // Rows are rounded up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    const float size = needed(axis == kAxisX ? perRow : (count + perRow - 1) / perRow);
    ReportInput(axis, {size, size, 0});
}

void GridLayout::SetLayoutAlong(Axis axis) {
    LetGoOfIgnored();
    const std::vector<UIRect*> children = LayoutChildren();
    const size_t perRow = ColumnsFor(children.size());
    // Measured for a full row, so an unfinished last row starts at the same left edge as the
    // others.
    const float start =
        AlignedStart(axis, Span(axis, axis == kAxisX ? perRow : (children.size() + perRow - 1) / perRow));
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t cell = axis == kAxisX ? i % perRow : i / perRow;
        PlaceChild(*children[i], axis, start + static_cast<float>(cell) * (cellSize[axis] + spacing[axis]),
                   cellSize[axis]);
    }
}

}  // namespace adit::engine
