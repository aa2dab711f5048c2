/*
 * Keeps two variants, the one in use and the one prepared for the next launch. Launching settles
 * the first, loads the bundle for it and then reads the translation table through the subclass's
 * RequestTable. LaunchEnd compares the two again and marks the assets dirty when they differ by
 * then. Recovery drops the bundle and the cached tables, so that the next Launching can load
 * others.
 */
#include "assets/config/config_scheduler.h"

#include "assets/asset_scheduler.h"
#include "assets/config/config_tables_types.h"
#include "base/log.h"
#include "core/build_switches.h"
#include "core/scheduler_manager.h"

namespace adit::assets {

void ConfigScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<ConfigSchedulerBundle>, 200);
}

std::function<std::string()>& ConfigScheduler::LanguageTypeSource() {
    struct Slot {
        std::function<std::string()> source;
    };
    return base::Static<Slot>().source;
}

std::string ConfigScheduler::TablePath(std::string_view name) {
    // The whole path is lowered, folder included: "Translate" becomes
    // "assets/documents/translateconfig.bytes".
    return base::ToLower(fmt::format("Assets/Documents/{}Config.bytes", name));
}

engine::Routine ConfigScheduler::Launching() {
    // The order matters: the bundle request reads ConfigVariant(), and the table comes out of the
    // bundle, so the variant is settled first and the table is read last.
    RefreshConfigVariant();
    co_await CustomInitialize();
    m_TranslateConfigTable = RequestConfigByte<TranslateConfigMap>("Translate");
}

engine::Routine ConfigScheduler::Recovery() {
    // m_TranslateConfigTable is left alone. It shares ownership of its table, so GetLanguage()
    // still answers after the dictionary is cleared, until the next Launching() replaces it.
    m_ConfigBundle = nullptr;
    m_ConfigDictionary.clear();
    m_AssetTerminal.Close();
    co_await engine::NextFrame();
}

void ConfigScheduler::LaunchEnd() {
    // Catches a variant that was prepared after Launching() had taken its own.
    if (ConfigDirty()) AssetScheduler::Instance().AssetsDirty = true;
}

void ConfigScheduler::SwitchConfigVariant(std::string_view variant) {
    // Stored in lower case like m_ConfigVariant, so the comparisons elsewhere can be plain ones.
    m_PrepConfigVariant = base::ToLower(variant);
}

bool ConfigScheduler::NeedSwitchConfigVariant(std::string_view variant) const {
    return m_PrepConfigVariant != base::ToLower(variant);
}

bool ConfigScheduler::UsesDefaultVariant() const {
    return core::BuildSwitches::Instance().LockConfigVariant() || base::IsBlank(m_PrepConfigVariant);
}

bool ConfigScheduler::ConfigDirty() const {
    // The prepared variant counts only when it would really be used. With "a" in use and "b"
    // prepared this is true, but false when the build locks the variant.
    return base::IsBlank(m_ConfigVariant) || (!UsesDefaultVariant() && m_ConfigVariant != m_PrepConfigVariant);
}

void ConfigScheduler::RefreshConfigVariant() {
    if (!ConfigDirty()) return;
    m_ConfigVariant = UsesDefaultVariant() ? base::ToLower(core::BuildSwitches::Instance().DefaultConfigVariant())
                                           : m_PrepConfigVariant;
}

std::string ConfigScheduler::GetLanguage(std::string_view languageId) const {
    if (const auto table = m_TranslateConfigTable) {
        if (const auto row = table->configMap.find(languageId); row != table->configMap.end()) {
            // The source is tested first, since calling an empty std::function throws. Without a
            // source, or with a type other than "trans_de", the English text is given.
            const bool german = LanguageTypeSource() && LanguageTypeSource()() == "trans_de";
            return german ? row->second.transDe : row->second.transEn;
        }
    }
    base::Log::Error("表里没有这个KEY:[{}] (the table has no such key)", languageId);
    return fmt::format("#<{}>", languageId);
}

engine::Routine ConfigSchedulerBundle::CustomInitialize() {
    const AssetHandlePtr handle = m_AssetTerminal.RequestAssetAsync(kBundleName, ConfigVariant());
    co_await *handle;
    if (handle->IsCompleted()) {
        m_ConfigBundle = handle->GetAsset<engine::AssetBundle>();
    } else {
        // With a null bundle, later table requests log and return null.
        m_ConfigBundle = nullptr;
        base::Log::Error(" >>>> ConfigScheduler: [ConfigBundle]({}) 加载失败 (the config bundle cannot be loaded)",
                         handle->Path());
    }
    co_await engine::NextFrame();
}

ConfigScheduler::TablePtr ConfigSchedulerBundle::RequestTable(std::string_view name,
                                                              const std::function<TablePtr()>& create) {
    // Only tables that were read successfully are cached, so a missing or damaged one is tried and
    // logged again at each request.
    if (const auto cached = m_ConfigDictionary.find(name); cached != m_ConfigDictionary.end()) return cached->second;

    const std::string path = TablePath(name);
    const auto asset = m_ConfigBundle ? m_ConfigBundle->Load(path).As<engine::TextAsset>() : nullptr;
    if (!asset) {
        base::Log::Error(" >>>> ConfigScheduler: BytesConfig [{}]({}) 加载失败 (the config table cannot be loaded)",
                         name, path);
        return nullptr;
    }
    try {
        TablePtr table = create();
        // Reading comes before caching: if it throws, the half-filled table is dropped and no
        // entry for it remains.
        ThriftSerialize::DeSerializeBinary(table.get(), asset->Content());
        return m_ConfigDictionary[std::string(name)] = table;
    } catch (const std::exception& failure) {
        base::Log::Exception(failure, path);
        return nullptr;
    }
}

}  // namespace adit::assets
