#pragma once

#include "engine/render/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"

namespace adit::engine {

enum class InputKind { Standard, Integer, Decimal, Password };

constexpr auto EnumNames(InputKind) {
    using enum InputKind;
    return base::Names<InputKind>(
        {{"Standard", Standard}, {"Integer", Integer}, {"Decimal", Decimal}, {"Password", Password}});
}

/// One line of text that the player types. A press gives it the keyboard; Return, Escape or a press elsewhere ends the
/// editing, and Escape also brings back the text from before.
class InputField final : public Control {
public:
    void Describe(Fields& fields) override;

    const std::string& GetText() const { return m_Text; }

    /// Only the character limit applies to a text that is set.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    InputKind Kind() const { return m_Kind; }
    void SetKind(InputKind kind);

    /// In characters.
    int CaretPosition() const { return static_cast<int>(m_Caret); }
    void SetCaretPosition(int position);

    bool IsFocused() const { return m_Focused; }
    void Activate() { Focus(m_Focused ? m_Caret : SIZE_MAX); }
    void Deactivate();

    bool Takes(Gesture gesture) const override { return gesture == Gesture::Select || Control::Takes(gesture); }
    void OnPointerDown(const PointerData& pointer) override;
    void OnDeselect(const PointerData&) override { Deactivate(); }

    Handle<Text> textComponent;

    /// Shown while the text is empty.
    Handle<Graphic> placeholder;

    /// 0 for none.
    int characterLimit = 0;

    /// Takes the place of the kind's own rule. From the text, the caret's position and a typed character it answers
    /// what to put in: an empty text refuses it.
    base::Callback<std::string(const std::string&, int, const std::string&)> onValidateInput;

    base::Event<const std::string&> onValueChanged;
    base::Event<const std::string&> onEndEdit;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFrame() override;

    void Focus(size_t caret);
    void Type(char32_t character);
    void Press(Key key);
    void Replace(size_t begin, size_t count, std::u32string_view inserted);
    void MoveCaret(size_t position);
    void Show();

    std::string m_Text;
    std::string m_TextBeforeEditing;
    InputKind m_Kind = InputKind::Standard;
    size_t m_Caret = 0;
    double m_BlinkStart = 0;
    bool m_Focused = false;
};

}  // namespace adit::engine
