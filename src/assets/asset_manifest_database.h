#pragma once

#include <map>
#include <optional>

#include "assets/asset_cache_manifest.h"
#include "base/text.h"

namespace adit::assets {

/// The records of one manifest, found by name without regard to case.
class AssetManifestDatabase {
public:
    static constexpr std::string_view ASSETS_ROOT = "assets/";
    static constexpr std::string_view BUNDLES_ROOT = "bundles/";
    static constexpr std::string_view CACHE_SUBPATH = "cache";
    static constexpr std::string_view CACHE_DATABASE = "cache";

    /// Throws when two records have the same key.
    void Refresh(const AssetCacheManifest& manifest);
    void Disable();

    // Null when absent. A record lasts until the next Refresh() or Disable().
    const AddressableManifest* GetAddressableManifest(std::string_view name) const;
    const BundleManifest* GetBundleManifest(std::string_view bundle, std::string_view variant) const;

    /// The names of the assets whose path ends in one of the endings, such as ".wav": those a name that missed may
    /// have meant.
    std::vector<std::string_view> Names(std::initializer_list<std::string_view> endings = {""}) const;

    /// Why the bundle, asked for without a variant as the host asks for its own, cannot load: it has no record, or it
    /// depends on itself. Nothing when it can.
    std::optional<std::string> WhyUnloadable(std::string_view bundle) const;

    AssetVersion Version = AssetVersion::INVALID();

private:
    std::map<std::pair<std::string, std::string>, BundleManifest> m_BundleManifests;
    base::TextMap<AddressableManifest> m_AddressableManifests;
};

}  // namespace adit::assets
