#pragma once

#include <optional>

#include "assets/asset_cache_manifest.h"
#include "assets/asset_loader.h"
#include "engine/asset_bundle.h"

namespace adit::assets {

/// Loads one named asset out of its bundle, which it holds. For a scene it completes with the bundle, and no asset.
class AssetLoaderObjectFromBundle final : public AssetLoader {
public:
    AssetLoaderObjectFromBundle(const AddressableManifest* manifest, std::string_view variant);

    engine::Handle<engine::Object> Asset() override;
    AssetHandle& LoadSync() override;
    AssetHandle& LoadAsync() override;
    void Dispose() override;
    bool Next() override;

    bool InStreamedSceneAssetBundle() const { return m_InStreamedSceneAssetBundle; }

private:
    /// The bundle to load the asset from. Empty when there is no asset to load: the loader has then ended.
    engine::Handle<engine::AssetBundle> OpenBundle();
    void FaultForBundle(const AssetLoader& bundleLoader);
    void Finish(engine::Handle<engine::Object> asset);

    AssetLoaderPtr m_BundleLoader;
    std::optional<engine::AssetRequest> m_Request;
    engine::Handle<engine::Object> m_Asset;
    bool m_InStreamedSceneAssetBundle = false;
};

}  // namespace adit::assets
