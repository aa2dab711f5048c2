/*
 * Puts translated texts on screen and underlines them. UIExtension finds or adds the
 * LocalizationText beside a text, stores the arguments if it got some, and then sets the key.
 * Setting the key redraws at once: OnModifiedProperties looks up the row, picks the column for the
 * current language and formats it with the stored arguments. TextUnderLine works apart from this,
 * on a copy of its target.
 */
#include "game/widgets/localization_text.h"

#include <cmath>

#include "assets/config/config_scheduler.h"
#include "assets/config/config_tables_types.h"
#include "engine/fields.h"
#include "script/game_to_lua_interface.h"

namespace adit::game {
namespace {

using engine::Handle;

LocalizationText& LocalizationOf(engine::Text& text) {
    const Handle<LocalizationText> found = text.Owner().GetComponent<LocalizationText>();
    return *(found ? found : text.Owner().AddComponent<LocalizationText>());
}

}  // namespace

void LocalizationText::Describe(engine::Fields& fields) {
    fields("m_LanguageID", m_LanguageID);
}

void LocalizationText::SetLanguageID(std::string key) {
    m_LanguageID = std::move(key);
    OnModifiedProperties();
}

void LocalizationText::OnCreate() {
    Text = Owner().GetComponent<engine::Text>();
    OnInitMapData();
    OnModifiedProperties();
}

void LocalizationText::OnInitMapData() {
    m_Data = assets::ConfigScheduler::Instance().RequestConfigByte<assets::TranslateConfigMap>("Translate");
}

void LocalizationText::OnModifiedProperties() {
    // Without a key the text keeps what it shows.
    if (m_LanguageID.empty()) return;
    // The table and the text are fetched again while either is missing, so a key may be set before
    // OnCreate has run.
    if (!m_Data) OnInitMapData();
    if (!Text) Text = Owner().GetComponent<engine::Text>();

    if (!m_Data || !m_Data->configMap.contains(m_LanguageID)) {
        base::Log::Error("表里没有这个KEY:{} (the table has no such key)", m_LanguageID);
        // An unknown key stays visible on screen: "shop_title" is shown as "#shop_title".
        return Text->SetText("#" + m_LanguageID);
    }

    const assets::TranslateConfig& row = m_Data->configMap.at(m_LanguageID);
    const std::string language = script::GameToLuaInterface::Instance().GetLanguageType();
    // In any other language the text stays as it is.
    if (language != "trans_en" && language != "trans_de") return;
    const std::string& column = language == "trans_en" ? row.transEn : row.transDe;
    Text->SetText(args ? base::CompositeFormat(column, *args) : column);
}

void UIExtension::SetText(engine::Text& txt, std::string str, FormatArguments args) {
    LocalizationText& localization = LocalizationOf(txt);
    // The arguments must be in place first, since setting the key formats the row immediately.
    localization.args = std::move(args);
    localization.SetLanguageID(std::move(str));
}

void UIExtension::SetText(engine::Text& txt, std::string str) {
    LocalizationOf(txt).SetLanguageID(std::move(str));
}

void TextUnderLine::Describe(engine::Fields& fields) {
    fields("targetText", targetText);
}

void TextUnderLine::CreatUnderLine() {
    if (!targetText) return;
    const Handle<engine::SceneObject> copy = targetText->Owner().Instantiate(targetText->GetTransform());

    // When this component is on the text's own object, each copy would underline itself in turn, without end.
    for (const Handle<TextUnderLine>& twin : copy->GetComponentsInChildren<TextUnderLine>(true))
        engine::DestroyImmediate(twin);

    const Handle<engine::Text> line = copy->GetComponent<engine::Text>();
    engine::UIRect& rect = line->GetRect();
    rect.SetLocalPosition({0, 0, 0});
    rect.SetLocalScale({1, 1, 1});
    rect.SetPlacement({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = rect.Pivot()});

    line->SetText("_");
    const float width = line->PreferredWidth();
    // Fills the target's width with underscores, rounded, plus one: for a target 103 wide and an
    // underscore 10 wide, 10.3 becomes 10, and 11 are shown. A width of zero cannot be divided by,
    // and leaves the single one.
    if (width > 0)
        line->SetText(std::string(1 + static_cast<size_t>(std::nearbyint(targetText->PreferredWidth() / width)), '_'));
}

}  // namespace adit::game
