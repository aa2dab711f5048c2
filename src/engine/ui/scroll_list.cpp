/*
 * Moves a content rectangle behind a window by dragging, by the wheel, by code or by its own
 * momentum. FindRange is the common ground: it gives the anchored positions at which the content's
 * edges meet the window's, and the other methods keep to them. A drag sets the position directly
 * while OnLateFrame measures its speed; once the drag ends, Coast uses up that speed and draws the
 * content back inside.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/number_guards.h"
#include "engine/time.h"
#include "engine/ui/layout.h"

namespace adit::engine {
namespace {

constexpr float kSpringSeconds = 0.08f;
constexpr float kVelocitySmoothingSeconds = 0.05f;
constexpr float kRestingSpeed = 1;
constexpr float kRestingDistance = 0.1f;

/// The further the content is pulled past its end, the less it follows.
float Resisted(float overshoot, float viewSize) {
    constexpr float kStiffness = 0.55f;
    // The result approaches the view's size without reaching it: in a view of 100, a pull of 30
    // gives about 14 and one of 100 about 35.
    return viewSize > 0 ? overshoot * kStiffness / (1 + std::abs(overshoot) * kStiffness / viewSize) : 0;
}

}  // namespace

void ScrollList::Describe(Fields& fields) {
    fields("content", content)("horizontal", horizontal)("vertical", vertical)("elastic", elastic)("inertia", inertia);
    fields("decelerationRate", decelerationRate)("scrollSensitivity", scrollSensitivity);
}

// A result also vouches for content, which the callers then use without a test of their own. The
// content must lie below the view, or the walk up the parents would never meet it.
std::optional<ScrollList::Range> ScrollList::FindRange() const {
    if (IsDying()) return std::nullopt;
    const UIRect& view = GetRect();
    if (!content || content.Get() == &view || !content->IsChildOf(view)) return std::nullopt;

    // Not by way of the world, in which a panel that is just opening may have no size.
    Matrix4 toView(1);
    for (const Transform* at = content.Get(); at != &view; at = at->Parent().Get()) toView = at->LocalMatrix() * toView;
    const Rect own = content->LocalRect();
    const Bounds bounds = Bounds::Between({own.Min(), 0}, {own.Max(), 0}).Transformed(toView);

    const Rect window = view.LocalRect();
    // At the minimum the right and top edges meet the window's, at the maximum the left and bottom
    // ones. Content from 0 to 300 in a window from 0 to 100, anchored at 0, may move between -200
    // and 0.
    Range range{content->AnchoredPosition() + window.Max() - Vector2(bounds.Max()),
                content->AnchoredPosition() + window.Min() - Vector2(bounds.Min())};

    // Content that is smaller than the window rests where its pivot says.
    for (const Axis axis : {kAxisX, kAxisY})
        if (range.min[axis] > range.max[axis])
            range.min[axis] = range.max[axis] = Lerp(range.max[axis], range.min[axis], content->Pivot()[axis]);
    // One value that is infinite or not a number spoils the sum, so a single test covers all four.
    if (!std::isfinite(range.min.x + range.min.y + range.max.x + range.max.y)) return std::nullopt;
    return range;
}

// The scale runs against the anchored position: 0 shows the left or bottom end, 1 the right or top
// end. An axis with next to nothing to scroll is passed over, which avoids dividing by a length
// near 0.
Vector2 ScrollList::NormalizedPosition() const {
    Vector2 position;
    if (const std::optional<Range> range = FindRange())
        for (const Axis axis : {kAxisX, kAxisY})
            if (const float length = range->max[axis] - range->min[axis]; length > kRestingDistance)
                position[axis] = (range->max[axis] - content->AnchoredPosition()[axis]) / length;
    return position;
}

void ScrollList::SetNormalizedPosition(Vector2 position) {
    ScrollTo(kAxisX, position.x);
    ScrollTo(kAxisY, position.y);
}

void ScrollList::ScrollTo(Axis axis, float position) {
    // The caller has often just filled the list.
    Canvas::ForceUpdateCanvases();
    const std::optional<Range> range = FindRange();
    if (!range) return;
    Vector2 anchored = content->AnchoredPosition();
    anchored[axis] = Lerp(range->max[axis], range->min[axis], position);
    // Left over speed would carry the content away from the place just chosen.
    velocity[axis] = 0;
    content->SetAnchoredPosition(anchored);
}

void ScrollList::OnBeginDrag(const PointerData& pointer) {
    const std::optional<Vector2> point = GetRect().ScreenToLocal(pointer.position, pointer.pressRaycast.camera);
    if (!IsActiveAndEnabled() || !content || !point) return;
    m_Drag = {*point, content->AnchoredPosition()};
    StopMovement();
}

void ScrollList::OnDrag(const PointerData& pointer) {
    const std::optional<Vector2> point = GetRect().ScreenToLocal(pointer.position, pointer.pressRaycast.camera);
    const std::optional<Range> range = FindRange();
    if (!m_Drag || !point || !range) return;

    Vector2 position = content->AnchoredPosition();
    for (const Axis axis : {kAxisX, kAxisY}) {
        if (!Moves(axis)) continue;
        // Counted from the start of the drag, not from the last event, so the resistance is not
        // applied to a position that already contains it.
        const float wanted = (m_Drag->content + *point - m_Drag->pointer)[axis];
        position[axis] = Within(wanted, range->min[axis], range->max[axis]);
        if (elastic) position[axis] += Resisted(wanted - position[axis], GetRect().Size()[axis]);
    }
    content->SetAnchoredPosition(position);
}

void ScrollList::OnEndDrag(const PointerData&) {
    m_Drag.reset();
}

void ScrollList::OnScroll(const PointerData& pointer) {
    const std::optional<Range> range = FindRange();
    if (!range) return;

    // Most wheels turn only one way, which a list that only moves sideways takes as its own.
    const Vector2 turned = pointer.scrollDelta;
    // A turn along positive y lowers a vertical list's content, or moves a sideways one's to the
    // right, towards its beginning in both cases.
    const Vector2 step = vertical ? -turned : Vector2(turned.y - turned.x, 0);
    Vector2 position = content->AnchoredPosition();
    for (const Axis axis : {kAxisX, kAxisY})
        if (Moves(axis))
            position[axis] =
                Within(position[axis] + step[axis] * scrollSensitivity, range->min[axis], range->max[axis]);
    StopMovement();
    content->SetAnchoredPosition(position);
}

void ScrollList::OnDisable() {
    m_Drag.reset();
    StopMovement();
}

// Runs the coasting and reports movement from whatever source, at most once a frame. Without time
// passed it stops early, since the speed is a division by the seconds.
void ScrollList::OnLateFrame() {
    // Content that has grown in this frame must not be pulled back to its old end.
    Layout::Flush();
    const std::optional<Range> range = FindRange();
    const float seconds = Time::UnscaledDelta();
    if (!range || seconds <= 0) return;

    Vector2 position = content->AnchoredPosition();
    const Vector2 last = m_LastPosition.value_or(position);
    if (m_Drag) {
        velocity = Lerp(velocity, (position - last) / seconds, seconds / kVelocitySmoothingSeconds);
    } else {
        for (const Axis axis : {kAxisX, kAxisY})
            if (Moves(axis)) position[axis] = Coast(axis, position[axis], *range, seconds);
        content->SetAnchoredPosition(position);
    }

    // Stored before the listeners run, so content that one of them moves counts as movement in the
    // next frame.
    m_LastPosition = position;
    if (position != last) onValueChanged.Raise(NormalizedPosition());
}

// The rate is the share of speed left after a second, and the power makes that independent of the
// frame rate: 0.25 leaves half after half a second. Clamping it keeps the speed from growing.
float ScrollList::Coast(Axis axis, float position, const Range& range, float seconds) {
    float& speed = velocity[axis];
    speed = inertia && std::isfinite(speed) ? speed * std::pow(Clamp01(decelerationRate), seconds) : 0;
    if (std::abs(speed) < kRestingSpeed) speed = 0;
    position += speed * seconds;

    const float inside = Within(position, range.min[axis], range.max[axis]);
    if (inside == position) return position;
    // An elastic end keeps about 82 percent of the overshoot after 0.016 seconds, so 10 becomes
    // 8.2. Otherwise nothing remains, and the content stops at its end at once.
    const float remaining = elastic ? std::exp(-seconds / kSpringSeconds) : 0;
    const float overshoot = (position - inside) * remaining;
    speed *= remaining * remaining;
    // The exponential never quite reaches 0, so a small rest is dropped to let the content, and
    // the change events with it, come to a stop.
    return std::abs(overshoot) > kRestingDistance ? inside + overshoot : inside;
}

}  // namespace adit::engine
