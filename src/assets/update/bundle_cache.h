#pragma once

#include <stop_token>

#include "assets/asset_cache_manifest.h"

namespace adit::assets {

/// The writable cache folder, as an update changes it. Whenever the process dies, each file in it is whole and was
/// checked. Everything here waits for the disk, and so is for worker threads.
class BundleCache {
public:
    explicit BundleCache(std::string directory) : m_Directory(std::move(directory)) {}

    /// Whether the bundle's file is there with the right hash. False once a stop is requested.
    bool Holds(const BundleManifest& bundle, const std::stop_token& stop) const;

    /// Moves a downloaded file into place if it has the bundle's hash, and answers whether it had. The downloaded file
    /// is gone afterwards, also when this throws.
    bool Install(const BundleManifest& bundle, const std::string& downloaded, const std::stop_token& stop) const;

    /// Removes the files that would hide the built-in bundles which the manifest asks for. True when there were any.
    bool RemoveOverrides(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn) const;

    /// Writes the manifest whole, or throws.
    void Save(const AssetCacheManifest& manifest) const;

    const std::string& Directory() const { return m_Directory; }

private:
    std::string PathOf(std::string_view relative) const;

    std::string m_Directory;
};

/// The bundles of a manifest, in its order, by whether the package has them with the same name, variant and hash.
struct BundleOrigins {
    /// Throws when the manifest has a name and variant twice.
    BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn);

    std::vector<BundleManifest> packaged;
    std::vector<BundleManifest> updated;
};

}  // namespace adit::assets
