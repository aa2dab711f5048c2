#include "api/exports.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_list.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;

void ExportSprites() {
    const lua::Scope scope("Engine");
    scope.Class<Sprite, Object>("Sprite")
        .Constructor([](Texture& texture, std::optional<Rect> region, std::optional<Edges> border) {
            return Create<Sprite>(Sprite::Source{texture, region.value_or(Rect()), border.value_or(Edges())});
        })
        .Property("texture", [](Sprite& self) { return Handle(self.GetPicture().texture); })
        .Property("region", [](Sprite& self) { return self.GetPicture().region; })
        .Property("border", [](Sprite& self) { return self.GetPicture().border; });

    scope.Class<SpriteAtlas, Object>("SpriteAtlas")
        .Property<&SpriteAtlas::SpriteCount>("spriteCount")
        .Method<&SpriteAtlas::GetSprite>("GetSprite");
}

void ExportGraphics(const lua::Scope& scope) {
    scope.Class<Graphic, Component>("Graphic")
        .Field<&Graphic::color>("color")
        .Field<&Graphic::material>("material")
        .Field<&Graphic::raycastTarget>("raycastTarget");

    scope.Enum<ImageType>("ImageType");
    scope.Enum<FillMethod>("FillMethod");
    scope.Class<Image, Graphic>("Image")
        .Property<&Image::GetSprite, &Image::SetSprite>("sprite")
        .Property<&Image::FillAmount, &Image::SetFillAmount>("fillAmount")
        .Property(
            "imageType", [](Image& self) { return self.type; },
            [](Image& self, ImageType type) {
                self.type = type;
                self.MarkLayoutDirty();
            })
        .Field<&Image::fillMethod>("fillMethod")
        .Field<&Image::preserveAspect>("preserveAspect")
        .Method<&Image::SetNativeSize>("SetNativeSize");
    scope.Class<TextureImage, Graphic>("TextureImage").Field<&TextureImage::texture>("texture");

    scope.Class<Text, Graphic>("Text")
        .Property<&Text::GetText, &Text::SetText>("text")
        .Property<&Text::FontSize, &Text::SetFontSize>("fontSize")
        .Property<&Text::LineSpacing, &Text::SetLineSpacing>("lineSpacing")
        .Property<&Text::Wraps, &Text::SetWraps>("wrap")
        .Field<&Text::alignment>("alignment")
        .Property<&Text::PreferredWidth>("preferredWidth")
        .Property<&Text::PreferredHeight>("preferredHeight");
}

void ExportInputField(const lua::Scope& scope) {
    using F = InputField;
    scope.Enum<InputKind>("InputKind");
    scope.Class<F, Control>("InputField")
        .Property<&F::GetText, &F::SetText>("text")
        .Property<&F::Kind, &F::SetKind>("kind")
        .Property<&F::CaretPosition, &F::SetCaretPosition>("caretPosition")
        .Property<&F::IsFocused>("isFocused")
        .Field<&F::characterLimit>("characterLimit")
        .Field<&F::textComponent>("textComponent")
        .Field<&F::placeholder>("placeholder")
        .Field<&F::onValidateInput>("onValidateInput")
        .Field<&F::onValueChanged>("onValueChanged")
        .Field<&F::onEndEdit>("onEndEdit")
        .Method<&F::SetTextWithoutNotify>("SetTextWithoutNotify")
        .Method<&F::Activate>("Activate")
        .Method<&F::Deactivate>("Deactivate");
}

void ExportScrollList(const lua::Scope& scope) {
    using L = ScrollList;
    scope.Class<L, Clip>("ScrollList")
        .Field<&L::content>("content")
        .Field<&L::horizontal>("horizontal")
        .Field<&L::vertical>("vertical")
        .Field<&L::elastic>("elastic")
        .Field<&L::inertia>("inertia")
        .Field<&L::decelerationRate>("decelerationRate")
        .Field<&L::scrollSensitivity>("scrollSensitivity")
        .Field<&L::velocity>("velocity")
        .Field<&L::onValueChanged>("onValueChanged")
        .Property<&L::NormalizedPosition, &L::SetNormalizedPosition>("normalizedPosition")
        .Property<&L::HorizontalPosition, &L::SetHorizontalPosition>("horizontalPosition")
        .Property<&L::VerticalPosition, &L::SetVerticalPosition>("verticalPosition")
        .Method<&L::StopMovement>("StopMovement")
        .Method<&L::OnBeginDrag>("OnBeginDrag")
        .Method<&L::OnDrag>("OnDrag")
        .Method<&L::OnEndDrag>("OnEndDrag");
}

}  // namespace

void ExportControls() {
    const lua::Scope scope("Engine.UI");
    ExportSprites();
    ExportGraphics(scope);

    scope.Class<Control, Component>("Control")
        .Property<&Control::IsInteractable, &Control::SetInteractable>("interactable")
        .Field<&Control::targetGraphic>("targetGraphic")
        .Field<&Control::hoverTint>("hoverTint")
        .Field<&Control::pressedTint>("pressedTint")
        .Field<&Control::disabledTint>("disabledTint");

    scope.Class<Button, Control>("Button").Field<&Button::onClick>("onClick");

    scope.Class<Toggle, Control>("Toggle")
        .Property<&Toggle::IsOn, &Toggle::SetOn>("isOn")
        .Field<&Toggle::checkmark>("checkmark")
        .Field<&Toggle::onValueChanged>("onValueChanged")
        .Method<&Toggle::SetOnWithoutNotify>("SetOnWithoutNotify");

    scope.Enum<SliderDirection>("SliderDirection");
    scope.Class<Slider, Control>("Slider")
        .Property<&Slider::Value, &Slider::SetValue>("value")
        .Property<&Slider::NormalizedValue, &Slider::SetNormalizedValue>("normalizedValue")
        .Property<&Slider::MinValue, &Slider::SetMinValue>("minValue")
        .Property<&Slider::MaxValue, &Slider::SetMaxValue>("maxValue")
        .Property<&Slider::WholeNumbers, &Slider::SetWholeNumbers>("wholeNumbers")
        .Property<&Slider::Direction, &Slider::SetDirection>("direction")
        .Field<&Slider::fillRect>("fillRect")
        .Field<&Slider::handleRect>("handleRect")
        .Field<&Slider::onValueChanged>("onValueChanged")
        .Method<&Slider::SetValueWithoutNotify>("SetValueWithoutNotify");

    ExportInputField(scope);
    ExportScrollList(scope);
}

}  // namespace adit::api
