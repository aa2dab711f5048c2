/*
 * Hands each UI property to Tweens::Property as a getter and a setter that take the object first,
 * which also makes that object the tween's target.
 */
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace adit::engine {

Tweens::Made Tweens::FadeGroup(CanvasGroup& group, float alpha, float duration) {
    // A pointer to a data member can read through std::invoke but cannot assign, hence the lambda.
    const auto set = [](CanvasGroup& faded, float value) { faded.alpha = value; };
    return Property(group, &CanvasGroup::alpha, set, alpha, duration);
}

Tweens::Made Tweens::Fade(Graphic& graphic, float alpha, float duration) {
    const auto get = [](Graphic& faded) { return faded.color.a; };
    // Writes only the alpha, so that red, green and blue may change meanwhile.
    const auto set = [](Graphic& faded, float value) { faded.color.a = value; };
    return Property(graphic, get, set, alpha, duration);
}

Tweens::Made Tweens::Recolor(Graphic& graphic, const Color& end, float duration) {
    // Writes the alpha as well, so a Fade on the same graphic competes with it.
    const auto set = [](Graphic& painted, const Color& value) { painted.color = value; };
    return Property(graphic, &Graphic::color, set, end, duration);
}

Tweens::Made Tweens::Fill(Image& image, float amount, float duration) {
    return Property(image, &Image::FillAmount, &Image::SetFillAmount, amount, duration);
}

Tweens::Made Tweens::TypeText(Text& text, const std::string& end, float duration) {
    // Only what differs is retyped: from "Score: 10" to "Score: 25" the label stays put.
    return Property(text, &Text::GetText, &Text::SetText, end, duration);
}

Tweens::Made Tweens::AnchoredMove(UIRect& rect, const Vector2& end, float duration) {
    return Property(rect, &UIRect::AnchoredPosition, &UIRect::SetAnchoredPosition, end, duration);
}

Tweens::Made Tweens::Resize(UIRect& rect, const Vector2& size, float duration) {
    return Property(rect, &UIRect::Size, &UIRect::SetSize, size, duration);
}

}  // namespace adit::engine
