#pragma once

#include <deque>
#include <optional>

#include "assets/asset_cache_manifest.h"
#include "assets/asset_loader.h"
#include "engine/asset_bundle.h"

namespace adit::assets {

/// Loads one bundle, after the bundles that it depends on, which it holds. One of those that fails does not stop it.
class AssetLoaderBundle : public AssetLoader {
public:
    engine::Handle<engine::Object> Asset() override;
    AssetHandle& LoadSync() override;
    AssetHandle& LoadAsync() override;
    void Dispose() override;
    bool Next() override;

protected:
    enum class Origin { File, Networking };

    AssetLoaderBundle(Origin origin, const BundleManifest* manifest, std::string path);

private:
    void ReferenceDependencies(const std::vector<std::string>& names);
    void ReleaseDependencies();

    /// True when none is left to wait for.
    bool RefreshDependencies();
    void ReportUnlessCompleted(const AssetLoader& dependency) const;

    void StartRequest();
    void Finish(engine::Handle<engine::AssetBundle> bundle);

    Origin m_Origin;
    std::vector<AssetLoaderPtr> m_DependenciesManifest;
    std::deque<AssetLoaderPtr> m_DependenciesLoadingQueue;
    std::optional<engine::BundleRequest> m_Request;
    engine::Handle<engine::AssetBundle> m_Bundle;
};

/// A bundle of the persistent cache.
class AssetLoaderBundleFromFile final : public AssetLoaderBundle {
public:
    AssetLoaderBundleFromFile(const BundleManifest* manifest, std::string absolutePath)
        : AssetLoaderBundle(Origin::File, manifest, std::move(absolutePath)) {}
};

/// A bundle of the built-in cache, which is reached by a bundle web request.
class AssetLoaderBundleFromNetworking final : public AssetLoaderBundle {
public:
    AssetLoaderBundleFromNetworking(const BundleManifest* manifest, std::string absolutePath)
        : AssetLoaderBundle(Origin::Networking, manifest, std::move(absolutePath)) {}
};

}  // namespace adit::assets
