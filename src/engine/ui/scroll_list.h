#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"

namespace adit::engine {

/// A window on a larger rectangle, which is dragged, flicked or turned with the wheel.
class ScrollList final : public Clip, public PointerHandler {
public:
    void Describe(Fields& fields) override;

    /// (0, 0) shows the content's bottom left corner, (1, 1) its top right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalPosition() const { return NormalizedPosition().x; }
    float VerticalPosition() const { return NormalizedPosition().y; }
    void SetHorizontalPosition(float position) { ScrollTo(kAxisX, position); }
    void SetVerticalPosition(float position) { ScrollTo(kAxisY, position); }

    void StopMovement() { velocity = {}; }

    bool CatchesPointer() const override { return true; }
    bool Takes(Gesture gesture) const override { return gesture == Gesture::Drag || gesture == Gesture::Scroll; }
    void OnBeginDrag(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;
    void OnEndDrag(const PointerData& pointer) override;
    void OnScroll(const PointerData& pointer) override;

    /// It lies below the list's object.
    Handle<UIRect> content;
    bool horizontal = false;
    bool vertical = true;

    /// The content may be pulled past its end, and springs back.
    bool elastic = true;
    bool inertia = true;

    /// The share of a flick's speed that is left after a second.
    float decelerationRate = 0.135f;

    /// Units for a notch of the wheel.
    float scrollSensitivity = 60;

    /// Units a second.
    Vector2 velocity;

    /// With the normalised position, in each frame in which the content has moved.
    base::Event<Vector2> onValueChanged;

protected:
    void OnDisable() override;

private:
    /// The anchored positions between which the content leaves no gap.
    struct Range {
        Vector2 min;
        Vector2 max;
    };

    struct Drag {
        Vector2 pointer;
        Vector2 content;
    };

    void OnLateFrame() override;

    bool Moves(Axis axis) const { return axis == kAxisX ? horizontal : vertical; }
    std::optional<Range> FindRange() const;
    void ScrollTo(Axis axis, float position);
    float Coast(Axis axis, float position, const Range& range, float seconds);

    std::optional<Drag> m_Drag;
    std::optional<Vector2> m_LastPosition;
};

}  // namespace adit::engine
