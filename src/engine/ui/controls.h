/*
 * Declares the controls that take pointer gestures and report them as events: a click, a switched
 * state or a number. The shared base owns the interaction flags and the tint, and the derived
 * classes add their value and extend its handlers. Code that overrides a handler or OnEnable() has
 * to call the base version as well, or the flags and the tint fall behind.
 */
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace adit::engine {

/// The base of what the player operates. It tints a graphic to show its state.
class Control : public UIComponent, public PointerHandler {
public:
    void Describe(Fields& fields) override;

    /// Its own switch.
    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable);

    /// Enabled, interactable, and in no canvas group that is not.
    bool IsUsable() const;

    // The tint is stored in the graphic and not worked out when drawing, so whoever changes
    // something that IsUsable() reads must call this afterwards.
    void RefreshTint();

    bool Takes(Gesture gesture) const override;
    void OnPointerEnter(const PointerData& pointer) override;
    void OnPointerExit(const PointerData& pointer) override;
    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;

    /// By default the graphic on the same object.
    Handle<Graphic> targetGraphic;
    // Tints are multiplied with the graphic's own colour, so white leaves it as it is and the 0.5
    // alpha of `disabledTint` halves its opacity.
    Color hoverTint{0.96f, 0.96f, 0.96f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A new parent can put the control under other canvas groups, which may lock or unlock it.
    void OnParentChanged() override { RefreshTint(); }

private:
    bool m_Interactable = true;
    bool m_Hovered = false;
    bool m_Pressed = false;
};

class Button final : public Control {
public:
    void OnPointerClick(const PointerData& pointer) override;

    // Raised for a click while the button is usable.
    base::Event<> onClick;
};

class Toggle final : public Control {
public:
    void Describe(Fields& fields) override;

    bool IsOn() const { return m_On; }
    void SetOn(bool on);
    // Updates the checkmark but raises no event, for code that mirrors a state and must not set
    // off its own listener.
    void SetOnWithoutNotify(bool on);

    void OnPointerClick(const PointerData& pointer) override;

    /// Shown while the toggle is on.
    Handle<Graphic> checkmark;
    base::Event<bool> onValueChanged;

protected:
    void OnEnable() override;

private:
    bool m_On = false;
};

// The order matters: GetAxis() takes everything from BottomToTop on as vertical.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr auto EnumNames(SliderDirection) {
    using enum SliderDirection;
    return base::Names<SliderDirection>({{"LeftToRight", LeftToRight},
                                         {"RightToLeft", RightToLeft},
                                         {"BottomToTop", BottomToTop},
                                         {"TopToBottom", TopToBottom}});
}

/// A number that is chosen by dragging. The fill and the handle move inside their parents' rectangles.
class Slider final : public Control {
public:
    void Describe(Fields& fields) override;

    float Value() const { return m_Value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// From 0 at the minimum to 1 at the maximum.
    float NormalizedValue() const;
    // Goes through SetValue(), so rounding applies: with whole numbers from 0 to 10, a share of
    // 0.37 becomes 3.7 and then 4.
    void SetNormalizedValue(float share) { SetValue(Lerp(m_MinValue, m_MaxValue, share)); }

    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    bool WholeNumbers() const { return m_WholeNumbers; }
    SliderDirection Direction() const { return m_Direction; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);
    void SetDirection(SliderDirection direction);

    // By taking drags itself, the slider keeps them from an object above that would take them too.
    bool Takes(Gesture gesture) const override { return gesture == Gesture::Drag || Control::Takes(gesture); }
    void OnPointerDown(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;

    // Either may be unset. The slider overwrites the anchors of those that are set, so anchors
    // given by hand do not last.
    Handle<UIRect> fillRect;
    Handle<UIRect> handleRect;
    base::Event<float> onValueChanged;

protected:
    void OnEnable() override;

private:
    Axis GetAxis() const { return m_Direction >= SliderDirection::BottomToTop ? kAxisY : kAxisX; }
    bool IsReversed() const;
    void ShowValue();

    // Describe() binds this field directly, past the setters; OnEnable() then brings it within the
    // bounds.
    float m_Value = 0;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    SliderDirection m_Direction = SliderDirection::LeftToRight;
};

}  // namespace adit::engine
