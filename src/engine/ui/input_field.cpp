/*
 * Edits one line of UTF-8 text with a caret counted in characters. While the field has the focus,
 * OnFrame feeds keystrokes to Press and Type, and their edits go through Replace and SetText to
 * SetTextWithoutNotify, which applies the limit and refreshes the display. Focus and Deactivate
 * bracket an editing session and keep the event system's selection in step. Listeners run in the
 * middle of this, so state is updated before they are called.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"

namespace adit::engine {
namespace {

// Each character is checked and reported on its own, so a huge paste would stall the game.
constexpr size_t kLongestPaste = 1024;

bool Allows(InputKind kind, std::string_view text, size_t caret, char32_t character) {
    if (kind != InputKind::Integer && kind != InputKind::Decimal) return true;
    // Nothing may go before a leading minus. In "-1.5" a digit is refused at caret 0 and allowed
    // at 1, and a second point is refused everywhere.
    if (caret == 0 && text.starts_with('-')) return false;
    if (character == '-') return caret == 0;
    if (character == '.') return kind == InputKind::Decimal && text.find('.') == std::string_view::npos;
    return character >= '0' && character <= '9';
}

}  // namespace

void InputField::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("text", m_Text)("kind", m_Kind)("characterLimit", characterLimit);
    fields("textComponent", textComponent)("placeholder", placeholder);
}

void InputField::SetText(std::string_view text) {
    const std::string before = m_Text;
    SetTextWithoutNotify(text);
    // Listeners get a copy, so one that sets the text again does not change the argument under the
    // others.
    if (m_Text != before) onValueChanged.Raise(std::string(m_Text));
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    // Decoding comes before m_Text is assigned, so m_Text itself may be passed in, as OnEnable
    // does. Moving the caret to where it is clamps it to the new length and refreshes the display.
    std::u32string characters = DecodeUtf8(text);
    std::erase(characters, U'\n');
    if (characterLimit > 0) characters.resize(std::min(characters.size(), static_cast<size_t>(characterLimit)));
    m_Text = EncodeUtf8(characters);
    MoveCaret(m_Caret);
}

// The present text is not checked against the new kind, just shown again, since a password is
// masked.
void InputField::SetKind(InputKind kind) {
    m_Kind = kind;
    Show();
}

void InputField::SetCaretPosition(int position) {
    MoveCaret(static_cast<size_t>(std::max(position, 0)));
}

void InputField::Focus(size_t caret) {
    if (!IsUsable()) return;
    // A second press during editing keeps the first saved text, so Escape goes back to the start
    // of the session.
    if (!std::exchange(m_Focused, true)) m_TextBeforeEditing = m_Text;
    MoveCaret(caret);
    if (const Handle<EventSystem> events = EventSystem::Current()) events->SetSelected(Owner());
}

void InputField::Deactivate() {
    // Clearing the flag first makes a nested call, such as one through OnDeselect, return at once,
    // so onEndEdit is raised once per session.
    if (!std::exchange(m_Focused, false)) return;
    if (const Handle<EventSystem> events = EventSystem::Current(); events && events->Selected().Get() == &Owner())
        events->SetSelected(nullptr);
    MoveCaret(0);
    onEndEdit.Raise(std::string(m_Text));
}

void InputField::OnPointerDown(const PointerData& pointer) {
    Control::OnPointerDown(pointer);
    // Stays at the end of the text, after clamping, when the press cannot be mapped to a
    // character.
    size_t position = SIZE_MAX;
    if (textComponent)
        if (const auto point = textComponent->GetRect().ScreenToLocal(pointer.position, pointer.pressRaycast.camera))
            position = textComponent->CharacterAt(point->x);
    Focus(position);
}

void InputField::OnEnable() {
    Control::OnEnable();
    SetTextWithoutNotify(m_Text);
}

void InputField::OnDisable() {
    Control::OnDisable();
    Deactivate();
}

void InputField::OnFrame() {
    if (!m_Focused) return;
    if (!IsUsable()) return Deactivate();
    // The caret shows for the first half of each second since it last moved: at 1.3 seconds it is
    // visible, at 1.7 hidden.
    if (textComponent) textComponent->SetCaret({m_Caret, std::fmod(Time::Unscaled() - m_BlinkStart, 1.0) < 0.5});

    // A listener may end the editing at any keystroke.
    for (const Keystroke& keystroke : Input::Instance().Keystrokes()) {
        if (m_Focused) Press(keystroke.key);
        for (const char32_t character : DecodeUtf8(keystroke.text).substr(0, kLongestPaste))
            if (m_Focused && character >= ' ') Type(character);
    }
}

// onValidateInput may answer with several characters, which Allows does not check. An answer that
// would pass the limit is refused whole: with a limit of 5, two characters added to "abcd" are
// dropped.
void InputField::Type(char32_t character) {
    std::u32string typed(1, character);
    if (onValidateInput)
        typed = DecodeUtf8(onValidateInput(std::string(m_Text), CaretPosition(), EncodeUtf8(typed)));
    else if (!Allows(m_Kind, m_Text, m_Caret, character))
        return;
    if (characterLimit <= 0 || DecodeUtf8(m_Text).size() + typed.size() <= static_cast<size_t>(characterLimit))
        Replace(m_Caret, 0, typed);
}

void InputField::Press(Key key) {
    // At caret 0 this is 0 too, so Backspace removes zero characters there. At caret 3 it is 2,
    // and one character goes.
    const size_t previous = std::max<size_t>(m_Caret, 1) - 1;
    switch (key) {
        case Key::Backspace: return Replace(previous, m_Caret - previous, {});
        case Key::Delete: return Replace(m_Caret, 1, {});
        case Key::Left: return MoveCaret(previous);
        case Key::Right: return MoveCaret(m_Caret + 1);
        case Key::Home: return MoveCaret(0);
        case Key::End: return MoveCaret(SIZE_MAX);
        // Restoring the text first lets onValueChanged report it before onEndEdit does.
        case Key::Escape: SetText(m_TextBeforeEditing); return Deactivate();
        case Key::Return: return Deactivate();
        default: return;
    }
}

void InputField::Replace(size_t begin, size_t count, std::u32string_view inserted) {
    const std::string text = EncodeUtf8(DecodeUtf8(m_Text).replace(begin, count, inserted));
    // The caret is set before SetText, which clamps and shows it. Typing x at caret 1 of "abc"
    // gives "axbc" with the caret at 2.
    m_Caret = begin + inserted.size();
    SetText(text);
}

void InputField::MoveCaret(size_t position) {
    // Clamping here lets callers pass SIZE_MAX for the end, or one past it for Right.
    m_Caret = std::min(position, DecodeUtf8(m_Text).size());
    m_BlinkStart = Time::Unscaled();
    Show();
}

void InputField::Show() {
    if (textComponent) {
        // One asterisk stands for a character, not a byte, so the caret's position fits the masked
        // text as well.
        textComponent->SetText(m_Kind == InputKind::Password ? std::string(DecodeUtf8(m_Text).size(), '*') : m_Text);
        textComponent->SetCaret({m_Focused ? m_Caret : 0, m_Focused});
    }
    if (placeholder) placeholder->SetEnabled(m_Text.empty());
}

}  // namespace adit::engine
