#pragma once

#include <set>

#include "assets/asset_scheduler.h"

namespace adit::assets {

/// Chooses between the persisted manifest and the built-in one.
class AssetSchedulerBundle : public AssetScheduler {
public:
    engine::Task<AssetVersion> GetInstantVersion() override;
    engine::Task<ManifestPtr> GetInstantManifest() override;

    struct InstantManifest {
        ManifestPtr manifest;

        /// The installed version is set aside, and the built-in one given in its place.
        bool setAside = false;
    };

protected:
    /// What GetInstantManifest() gives, read on a worker; after a torn install, the manifest that the cache holds
    /// without the install's, whatever was set aside.
    engine::Task<InstantManifest> ReadInstantManifest(bool afterTornInstall = false) const;
};

/// Reads the manifests at launch, and turns names into loaders.
class AssetSchedulerBundleAndroid final : public AssetSchedulerBundle {
public:
    engine::Routine Launching() override;
    AssetVersion BuildInVersion() const override;
    AssetVersion CurrentVersion() const override;
    AssetLoaderPtr RequestAsset(std::string_view name, std::string_view variant) override;

private:
    engine::Routine ReadBuiltInManifest();
    /// Finishes an install that was begun. When it cannot be finished now, the launch pass uses the built-in content.
    engine::Routine FinishInstall();
    void RefreshDatabase();

    /// Removes the bundles of the cache that are not whole. When there are any, the launch pass uses the built-in
    /// content, and the hot update fetches them.
    engine::Routine CheckInstalled();

    /// Tells the log that the installed content plays, and why, when it does.
    void SayWhatPlays() const;
    AssetLoaderPtr MakeBundleLoader(const BundleManifest& bundle) const;

    /// Null for a name that the manifest lacks.
    AssetLoaderPtr Resolve(std::string_view name, std::string_view variant);

    /// The name and variant of each bundle that the writable cache serves, and the package does not.
    std::set<std::pair<std::string, std::string>> m_Installed;

    /// The list of the install that this pass found fails its own check: every installed bundle is checked by its hash.
    bool m_InstallTorn = false;

    /// This pass found a begun install that it could not finish.
    bool m_InstallUnfinished = false;
};

}  // namespace adit::assets
