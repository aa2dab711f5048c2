#pragma once

#include <functional>

#include "assets/asset_terminal.h"
#include "assets/config/thrift_serialize.h"
#include "core/scheduler.h"
#include "engine/asset_bundle.h"

namespace adit::assets {

class TranslateConfigMap;

/// The launch member that owns the config variant: it loads that variant's config bundle, reads tables out of it, and
/// has the launch run again when another variant was prepared.
class ConfigScheduler : public core::Scheduler<ConfigScheduler> {
public:
    static void OnSchedulerRegister();

    /// Where GetLanguage() asks for the language type. The wiring points it at the scripts.
    static std::function<std::string()>& LanguageTypeSource();

    /// Where a table lies in a config bundle.
    static std::string TablePath(std::string_view name);

    engine::Routine Launching() override;
    engine::Routine Recovery() override;
    void LaunchEnd() override;

    /// Prepares the variant for the next launching pass.
    void SwitchConfigVariant(std::string_view variant);
    bool NeedSwitchConfigVariant(std::string_view variant) const;

    /// Whether the next launching pass would take another variant.
    bool ConfigDirty() const;
    void RefreshConfigVariant();

    /// Empty when it is not loaded.
    const engine::Handle<engine::AssetBundle>& ConfigBundle() const { return m_ConfigBundle; }

    /// In lower case; empty until the first launching pass.
    const std::string& ConfigVariant() const { return m_ConfigVariant; }

    /// A table, read once and kept until the next recovery pass. Null when it is missing or damaged, which is logged.
    /// The caller includes "assets/config/config_tables_types.h" for T.
    template <class T>
    std::shared_ptr<const T> RequestConfigByte(std::string_view name) {
        return std::dynamic_pointer_cast<const T>(RequestTable(name, [] { return std::make_shared<T>(); }));
    }

    /// The text in the scripts' language. An unknown id is logged, and gives "#<id>".
    std::string GetLanguage(std::string_view languageId) const;

protected:
    using TablePtr = std::shared_ptr<ThriftStruct>;

    /// Loads the config bundle.
    virtual engine::Routine CustomInitialize() = 0;
    virtual TablePtr RequestTable(std::string_view name, const std::function<TablePtr()>& create) = 0;

    AssetTerminal m_AssetTerminal;
    base::TextMap<TablePtr> m_ConfigDictionary;
    engine::Handle<engine::AssetBundle> m_ConfigBundle;

private:
    bool UsesDefaultVariant() const;

    std::shared_ptr<const TranslateConfigMap> m_TranslateConfigTable;
    std::string m_ConfigVariant;
    std::string m_PrepConfigVariant;
};

/// Reads the tables from the config bundle of the variant, each once.
class ConfigSchedulerBundle final : public ConfigScheduler {
public:
    static constexpr std::string_view kBundleName = "bundles/lua/config";

protected:
    engine::Routine CustomInitialize() override;
    TablePtr RequestTable(std::string_view name, const std::function<TablePtr()>& create) override;
};

}  // namespace adit::assets
