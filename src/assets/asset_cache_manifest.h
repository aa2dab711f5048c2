#pragma once

#include <memory>
#include <vector>

#include "assets/asset_version.h"

namespace adit::assets {

/// One bundle file.
struct BundleManifest {
    std::string Name;
    std::string Variant;

    /// Relative to a cache folder, on the device and on the content server.
    std::string Path;

    /// See Utilities::GetAssetBundleHash().
    std::string Hash;
    int64_t Length = 0;
    std::vector<std::string> Dependencies;

    bool operator==(const BundleManifest&) const = default;
};

/// One asset that can be requested by name.
struct AddressableManifest {
    std::string AddressableName;

    /// Inside its bundle.
    std::string Path;
    std::string BundleName;

    bool operator==(const AddressableManifest&) const = default;
};

/// The table of contents of one content version.
struct AssetCacheManifest {
    /// Throws for a text that is no manifest, and for a bundle whose path would leave the cache folder or names a file
    /// that the cache keeps for itself.
    static AssetCacheManifest Deserialize(std::string_view json);

    std::string ToJson() const;

    /// Replaces the file as a whole. A failure is logged, and answers false.
    bool Serialize(const std::string& path) const;

    AssetVersion Version;
    std::vector<AddressableManifest> AddressableManifests;
    std::vector<BundleManifest> BundleManifests;
};

/// A manifest never changes once it is read, so workers may share it.
using ManifestPtr = std::shared_ptr<const AssetCacheManifest>;

}  // namespace adit::assets
