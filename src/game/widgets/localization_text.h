#pragma once

#include "base/composite_format.h"
#include "engine/ui/text.h"

namespace adit::assets {
class TranslateConfigMap;
}

namespace adit::game {

using FormatArguments = std::optional<std::vector<base::FormatValue>>;

/// Shows a row of the table "Translate" in its object's text. It asks the scripts for the language whenever its key is
/// set, and at no other time.
class LocalizationText final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    const std::string& LanguageID() const { return m_LanguageID; }

    /// A row with a placeholder beyond the arguments is an error.
    void SetLanguageID(std::string key);

    void OnInitMapData();
    void OnModifiedProperties();

    /// Without them the row is shown as it stands, placeholders and all.
    FormatArguments args;

protected:
    void OnCreate() override;

private:
    std::shared_ptr<const assets::TranslateConfigMap> m_Data;
    engine::Handle<engine::Text> Text;
    std::string m_LanguageID;
};

/// How the scripts give a text a key of the table.
struct UIExtension {
    static void SetText(engine::Text& txt, std::string str, FormatArguments args);

    /// The arguments that the text was given before still apply.
    static void SetText(engine::Text& txt, std::string str);
};

/// Underlines a text, once, with a copy of it that shows underscores.
class TextUnderLine final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void CreatUnderLine();

    engine::Handle<engine::Text> targetText;

protected:
    void OnStart() override { CreatUnderLine(); }
};

}  // namespace adit::game
