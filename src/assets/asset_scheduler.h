#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "assets/asset_manifest_database.h"
#include "assets/asset_receptionist.h"
#include "assets/asset_terminal.h"
#include "assets/update/unbootable.h"
#include "core/scheduler.h"
#include "engine/workers.h"

namespace adit::assets {

/// The asset service. It keeps one loader for each bundle and asset that was requested, steps the loaders, and holds
/// the receptionists that stand behind the clients' terminals.
class AssetScheduler : public core::Scheduler<AssetScheduler> {
public:
    static constexpr int32_t REFERENCE_COUNT_ERROR_COUNT = -1;
    static constexpr int32_t AUTOMATIC_GARBAGE_COLLECTION_STEP = 10;
    static constexpr int32_t RECOVERY_DISPOSE_STEP = 31;
    static constexpr int32_t INTERNAL_RECEPTIONIST_PERMANENT_ID = 0;
    static constexpr int32_t INTERNAL_RECEPTIONIST_SPRITE_ATLAS_ID = 2;
    static constexpr int32_t INTERNAL_RECEPTIONIST_UI_ID = 3;
    static constexpr int32_t INTERNAL_RECEPTIONIST_ID_MAX = 3;
    static constexpr int32_t RECEPTIONIST_ARRAY_INITIALIZE_CAPACITY = 32;

    static void OnSchedulerRegister();

    /// Raised first in a recovery pass, while everything is still loaded. The sound players let go of their clips.
    static base::Event<>& Recovering();

    void LaunchBegin() override;
    engine::Routine Recovery() override;

    // These throw when there is no such manifest.
    virtual AssetVersion BuildInVersion() const = 0;
    virtual AssetVersion CurrentVersion() const = 0;
    virtual engine::Task<AssetVersion> GetInstantVersion() = 0;

    /// The manifest that a launch would use now, read again from the disk on a worker. Null when there is none at all.
    virtual engine::Task<ManifestPtr> GetInstantManifest() = 0;

    /// Never null: a name that cannot be served gets a faulted loader.
    virtual AssetLoaderPtr RequestAsset(std::string_view name, std::string_view variant) = 0;

    void EnqueueToLoading(AssetLoaderPtr loader) { m_LoadingQueue.push_back(std::move(loader)); }

    /// A bundle of the writable cache could not be opened. When the file is damaged it is removed, and the launch is
    /// to run again, which fetches it anew.
    void ReportUnreadable(const std::string& name, const std::string& path);

    /// What a read has found damaged, in the same way.
    void ReportDamaged(const std::filesystem::path& path, std::string_view damage);

    /// The content in use is an installed version, not the package's own.
    bool UsesInstalledContent() const { return CurrentManifest && CurrentManifest != BuildInManifest; }

    /// The installed version in use could not boot: it is recorded, so that no launch boots it again, and the launch is
    /// to run again on the built-in content.
    void SetAsideCurrent(std::string_view reason);

    /// Disposes the loaders that nobody holds. What only they held goes in the next call. The count has no effect.
    void GarbageCollection(int32_t count = 0);

    AssetReceptionist& AllocReceptionist();
    void RecycleReceptionist(AssetReceptionist* receptionist);

    /// Null unless the terminal is active.
    AssetReceptionist* GetReceptionist(AssetTerminal terminal);
    AssetTerminal OpenTerminal();
    void CloseTerminal(AssetTerminal terminal) { RecycleReceptionist(GetReceptionist(terminal)); }

    /// Null unless the identifier is an internal one.
    AssetReceptionist* GetInternalReceptionist(int32_t id);
    void ClearInternalReceptionist(int32_t id);

    /// A synchronous request without a terminal. What it loads stays until the next recovery pass.
    template <class T>
    engine::Handle<T> ObsoleteRequestAssetSync(std::string_view name) {
        const AssetHandlePtr handle = ObsoleteRequestAsset(name);
        return handle ? handle->GetAsset<T>() : nullptr;
    }

    /// The same, with the handle, which knows why it failed. Null only while the service is being torn down.
    AssetHandlePtr ObsoleteRequestAsset(std::string_view name) {
        AssetReceptionist* receptionist = GetInternalReceptionist(INTERNAL_RECEPTIONIST_UI_ID);
        return receptionist ? receptionist->RequestAsset(name, "") : nullptr;
    }
    void ObsoleteReleaseAsset(std::string_view name);
    void ObsoleteClearAsset() { ClearInternalReceptionist(INTERNAL_RECEPTIONIST_UI_ID); }

    AssetManifestDatabase ManifestDatabase;

    /// False from the start of a launch pass until the manifests are read.
    bool Active = false;
    ManifestPtr BuildInManifest;
    ManifestPtr CurrentManifest;

    /// Makes the launch loop run again.
    bool AssetsDirty = false;

    /// This launch pass found bundles of the installed version damaged or missing, and uses the built-in content: the
    /// hot update is to fetch them, even when the installed version is the latest.
    bool InstalledDamaged = false;

    /// The installed version that could not boot, if any: read at each launch pass.
    std::optional<Unbootable> SetAside;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    /// The roster's loader under the key; `make` is called when there is none yet.
    AssetLoaderPtr FindOrAddLoader(const std::string& key, const std::function<AssetLoaderPtr()>& make);

private:
    static constexpr size_t kPipelineCount = 6;

    void OnFrame() override;
    void ReportDamagedReads();
    void StepPipeline(AssetLoaderPtr& slot);
    void DisposeLoaders(size_t limit);
    AssetReceptionist& AddReceptionist();

    std::set<int32_t> m_ReceptionistPool;
    std::vector<std::unique_ptr<AssetReceptionist>> m_ReceptionistArray;
    std::map<std::string, AssetLoaderPtr> m_LoaderRoster;

    /// The keys of the loaders that are being made, each asked for by the one before it.
    std::vector<std::string> m_UnderConstruction;
    std::array<AssetLoaderPtr, kPipelineCount> m_LoadingPipelines;
    std::deque<AssetLoaderPtr> m_LoadingQueue;
};

}  // namespace adit::assets
