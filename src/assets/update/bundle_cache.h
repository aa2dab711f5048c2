#pragma once

#include <optional>
#include <stop_token>

#include "assets/asset_cache_manifest.h"

namespace adit::assets {

/// The writable cache folder and the temporary folder in which an update collects. The cache only ever holds whole
/// versions: the files of an update wait in the temporary folder, checked, until all have come, and then go into the
/// cache with the update's manifest in one install, which a start that finds it begun finishes before anything loads.
/// Everything here waits for the disk, and so is for worker threads.
class BundleCache {
public:
    BundleCache(std::string directory, std::string temporaryDirectory)
        : m_Directory(std::move(directory)), m_TemporaryDirectory(std::move(temporaryDirectory)) {}

    enum class Holding { Nowhere, Installed, Collected };

    /// Where the bundle's file is whole: in the cache, or collected in the temporary folder. Nowhere once a stop is
    /// requested.
    Holding Find(const BundleManifest& bundle, const std::stop_token& stop) const;

    /// The file in the temporary folder into which the bundle is downloaded, going on from what it holds. One that is
    /// as long as the bundle already, and so not the bundle, is removed first.
    std::string BeginCollecting(const BundleManifest& bundle) const;

    /// Whether the file that has come for the bundle into the temporary folder is whole. One that is not is removed;
    /// one that is stays, and is on the disk before this answers.
    bool Collect(const BundleManifest& bundle, const std::stop_token& stop) const;

    /// Why the bundle's file in the cache cannot be whole, from what the folder says of it, and with `opening` from
    /// what opening it shows; nothing when it may be.
    std::optional<std::string> Damage(const BundleManifest& bundle, bool opening) const;

    /// Removes the bundle's file from the cache.
    void Remove(const BundleManifest& bundle) const;

    /// Puts a collected file of a bundle in the place of one that is missing. The manifest stays as it is.
    void Restore(const BundleManifest& bundle) const;

    /// Installs the manifest with the collected files of the bundles named and without the cached files of those that
    /// the package holds. When there is nothing to move or remove it is done at once and false; otherwise it is begun,
    /// and done by FinishInstall(), and true. Throws when it can be neither, and then nothing has changed.
    bool Install(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                 const AssetCacheManifest& builtIn) const;

    /// Finishes an install that was begun, and empties the temporary folder. Throws when it cannot; it can be finished
    /// later all the same.
    void FinishInstall() const;

    bool HasPendingInstall() const;

    /// The manifest of an install that was begun and not finished.
    std::optional<AssetCacheManifest> PendingManifest() const;

    const std::string& Directory() const { return m_Directory; }
    const std::string& TemporaryDirectory() const { return m_TemporaryDirectory; }
    std::string PathOf(std::string_view relative) const;
    std::string CollectedPathOf(std::string_view relative) const;

private:
    std::string JournalPath() const;

    std::string m_Directory;
    std::string m_TemporaryDirectory;
};

/// The bundles of a manifest, in its order, by whether the package has them with the same name, variant and hash.
struct BundleOrigins {
    /// Throws when the manifest has a name and variant twice.
    BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn);

    std::vector<BundleManifest> packaged;
    std::vector<BundleManifest> updated;
};

}  // namespace adit::assets
