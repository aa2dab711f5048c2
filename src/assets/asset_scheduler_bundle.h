#pragma once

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
    void RefreshDatabase();

    /// Null for a name that the manifest lacks.
    AssetLoaderPtr Resolve(std::string_view name, std::string_view variant);
};

}  // namespace adit::assets
