#pragma once

#include <set>

#include "assets/asset_scheduler.h"

namespace adit::assets {

/// Chooses between the persisted manifest and the built-in one.
class AssetSchedulerBundle : public AssetScheduler {
public:
    AssetVersion GetInstantVersion() override;
    ManifestPtr GetInstantManifest() override;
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
    engine::Routine FinishInstall();
    void RefreshDatabase();

    /// Fetches again the bundles of the cache that are not whole. When the content server cannot be reached it throws,
    /// and when it has them no longer the launch goes on with the built-in content.
    engine::Routine MendInstalled();
    AssetLoaderPtr MakeBundleLoader(const BundleManifest& bundle) const;

    /// Null for a name that the manifest lacks.
    AssetLoaderPtr Resolve(std::string_view name, std::string_view variant);

    /// The name and variant of each bundle that the writable cache serves, and the package does not.
    std::set<std::pair<std::string, std::string>> m_Installed;
};

}  // namespace adit::assets
