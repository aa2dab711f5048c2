/*
 * Turns pointer calls into the state of buttons, toggles and sliders and shows that state on their
 * graphics. The pointer handlers of the base keep the hovered and pressed flags and repaint the
 * tint, while the derived controls check IsUsable() before they act. Values pass through a
 * "WithoutNotify" setter that stores and shows them; the plain setter wraps it and raises the
 * event if the value changed. Enabling a control runs the silent setter again, so loaded fields
 * show up without an event.
 */
#include "engine/ui/controls.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace adit::engine {

void Control::Describe(Fields& fields) {
    fields("interactable", m_Interactable)("targetGraphic", targetGraphic);
    fields("hoverTint", hoverTint)("pressedTint", pressedTint)("disabledTint", disabledTint);
}

void Control::SetInteractable(bool interactable) {
    m_Interactable = interactable;
    RefreshTint();
}

bool Control::IsUsable() const {
    if (!m_Interactable || !IsActiveAndEnabled()) return false;
    // One enabled group above that is not interactable locks the control, whatever the groups
    // between them say. A disabled group has no say.
    for (Handle<Transform> at = GetTransform(); at; at = at->Parent()) {
        const Handle<CanvasGroup> group = at->Owner().GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->IsInteractable()) return false;
    }
    return true;
}

void Control::RefreshTint() {
    if (!targetGraphic) return;
    // A disabled control gives the graphic its plain colour back, as the graphic may stay visible
    // without it. Being pressed wins over being hovered.
    if (!IsActiveAndEnabled())
        targetGraphic->tint = Color::White();
    else if (!IsUsable())
        targetGraphic->tint = disabledTint;
    else
        targetGraphic->tint = m_Pressed ? pressedTint : m_Hovered ? hoverTint : Color::White();
}

// Usability plays no part here: a locked control still takes the gesture, so a click on it does
// not pass to an object above.
bool Control::Takes(Gesture gesture) const {
    return gesture == Gesture::Hover || gesture == Gesture::Press || gesture == Gesture::Click;
}

void Control::OnPointerEnter(const PointerData&) {
    m_Hovered = true;
    RefreshTint();
}

void Control::OnPointerExit(const PointerData&) {
    m_Hovered = false;
    RefreshTint();
}

void Control::OnPointerDown(const PointerData&) {
    m_Pressed = true;
    RefreshTint();
}

void Control::OnPointerUp(const PointerData&) {
    m_Pressed = false;
    RefreshTint();
}

void Control::OnEnable() {
    if (!targetGraphic) targetGraphic = Owner().GetComponent<Graphic>();
    RefreshTint();
}

void Control::OnDisable() {
    // A disabled component gets no exit or up calls, so flags left set would still show when it is
    // enabled again.
    m_Hovered = m_Pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerData&) {
    if (IsUsable()) onClick.Raise();
}

void Toggle::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("isOn", m_On)("checkmark", checkmark);
}

void Toggle::SetOn(bool on) {
    if (on == m_On) return;
    // The new state is stored before the event, so listeners that read IsOn() agree with the
    // argument.
    SetOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetOnWithoutNotify(bool on) {
    m_On = on;
    if (checkmark) checkmark->SetEnabled(on);
}

void Toggle::OnPointerClick(const PointerData&) {
    if (IsUsable()) SetOn(!m_On);
}

void Toggle::OnEnable() {
    Control::OnEnable();
    SetOnWithoutNotify(m_On);
}

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("value", m_Value)("minValue", m_MinValue)("maxValue", m_MaxValue)("wholeNumbers", m_WholeNumbers);
    fields("direction", m_Direction)("fillRect", fillRect)("handleRect", handleRect);
}

void Slider::SetValue(float value) {
    const float before = m_Value;
    SetValueWithoutNotify(value);
    // Compares what was stored, not what was asked for: setting 1.2 on a slider already at its
    // maximum of 1 raises nothing.
    if (m_Value != before) onValueChanged.Raise(m_Value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Rounding comes before the bounds, so the bounds win. std::fmax passes over NaN, which
    // therefore ends at the minimum.
    m_Value = std::fmin(std::fmax(m_WholeNumbers ? std::round(value) : value, m_MinValue), m_MaxValue);
    ShowValue();
}

float Slider::NormalizedValue() const {
    // An empty range gives 0 instead of a division by zero.
    return m_MaxValue > m_MinValue ? Clamp01((m_Value - m_MinValue) / (m_MaxValue - m_MinValue)) : 0;
}

void Slider::SetMinValue(float value) {
    m_MinValue = value;
    // Sets the same value again to fit it to the new bound, with an event if that moves it. The
    // fill and handle are placed anew even if it does not, as their share depends on the bounds.
    SetValue(m_Value);
}

void Slider::SetMaxValue(float value) {
    m_MaxValue = value;
    SetValue(m_Value);
}

void Slider::SetWholeNumbers(bool whole) {
    m_WholeNumbers = whole;
    SetValue(m_Value);
}

void Slider::SetDirection(SliderDirection direction) {
    m_Direction = direction;
    ShowValue();
}

void Slider::OnPointerDown(const PointerData& pointer) {
    Control::OnPointerDown(pointer);
    OnDrag(pointer);
}

void Slider::OnDrag(const PointerData& pointer) {
    if (!IsUsable()) return;
    // The pointer is measured along the rectangle in which the handle moves, else the fill, else
    // along the slider's own.
    const Handle<UIRect>& moving = handleRect ? handleRect : fillRect;
    const UIRect* parent = moving ? UIRect::From(moving->Parent().Get()) : nullptr;
    const UIRect& track = parent ? *parent : GetRect();

    const Rect area = track.LocalRect();
    // Uses the camera of the press, because during a drag the pointer may be over something else
    // or nothing.
    const std::optional<Vector2> point = track.ScreenToLocal(pointer.position, pointer.pressRaycast.camera);
    if (!point || !(area.Size()[GetAxis()] > 0)) return;
    // With a track from -100 to 100 and the pointer at 50 this is 150 / 200 = 0.75, or 0.25 when
    // reversed. Beyond the ends, SetValue() holds the value at a bound.
    const float share = (*point - area.Min())[GetAxis()] / area.Size()[GetAxis()];
    SetNormalizedValue(IsReversed() ? 1 - share : share);
}

void Slider::OnEnable() {
    Control::OnEnable();
    SetValueWithoutNotify(m_Value);
}

bool Slider::IsReversed() const {
    return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
}

void Slider::ShowValue() {
    const auto anchor = [this](UIRect& rect, float from, float to) {
        UIRect::Placement placement = rect.GetPlacement();
        // Both axes are reset, so a change of direction leaves no old anchors on the other one.
        placement.anchorMin = {0, 0};
        placement.anchorMax = {1, 1};
        // Reversed, a fill from 0 to 0.3 is anchored from 0.7 to 1.
        placement.anchorMin[GetAxis()] = IsReversed() ? 1 - to : from;
        placement.anchorMax[GetAxis()] = IsReversed() ? 1 - from : to;
        rect.SetPlacement(placement);
    };

    const float share = NormalizedValue();
    if (fillRect) {
        const Handle<Image> image = fillRect->Owner().GetComponent<Image>();
        const bool filled = image && image->type == ImageType::Filled;
        if (filled) image->SetFillAmount(share);
        // A filled image cuts itself to the share, so its rectangle spans the whole track;
        // shrinking that too would apply the share twice.
        anchor(*fillRect, 0, filled ? 1 : share);
    }
    if (handleRect) anchor(*handleRect, share, share);
}

}  // namespace adit::engine
