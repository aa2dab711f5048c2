#pragma once

#include <optional>

#include "assets/update/bundle_cache.h"
#include "base/error.h"

namespace adit::assets {

/// A begun install that cannot be finished now, as when a file is in the way that cannot be removed.
class UnfinishedInstall : public base::Error {
public:
    using base::Error::Error;
};

/// The install of a version into the cache, which only ever holds whole versions. Everything that the install writes
/// is staged, a list of its moves is written, which is the moment that commits it, and the launch that finds the list
/// only renames. While a list exists the temporary folder holds what it moves, and is not pruned. Everything here
/// waits for the disk, and so is for worker threads.
class BundleInstall {
public:
    explicit BundleInstall(BundleCache cache) : m_Cache(std::move(cache)) {}

    /// Removes from the temporary folder everything that is not a usable part of a download of these bundles: other
    /// files, a folder where a file goes, and the temporary folder's own place when a file holds it. Nothing while an
    /// install is begun.
    void Prune(const BundleOrigins::Records& wanted) const;

    /// Commits the install of the manifest with the collected files of the bundles named and without the cached files
    /// of those that the package holds. When there is nothing to move or remove it is done at once and false;
    /// otherwise it is staged and committed, to be finished by Finish(), and true. Throws when it can be neither, and
    /// then nothing has changed that the installed version uses.
    bool Commit(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                const AssetCacheManifest& builtIn) const;

    enum class Outcome {
        /// No install was begun.
        None,
        Done,

        /// The list of a begun install fails its own check, so any of its moves may have been made. What is installed
        /// must be checked by the hashes of its manifest, and then the install dropped.
        Torn
    };

    /// Finishes an install that was begun, removes from the cache every file that its manifest does not name, and
    /// empties the temporary folder. A move counts as made only when its file is whole by its record; one that is not,
    /// or that can never be made, gives Torn. Throws when the list cannot be read, and UnfinishedInstall when the
    /// install cannot be finished now; the list is kept either way, and the install can be finished later. What is
    /// left over once the new manifest is in place is logged, and goes with a later install.
    Outcome Finish() const;

    /// Removes the list of a begun install, and what it staged.
    void Drop() const;

    /// Whether a list exists. Throws when it cannot tell.
    bool IsBegun() const;

    /// The manifest of an install that was begun and not finished; nothing when there is none, or its list is torn.
    /// Throws when the list cannot be read.
    std::optional<AssetCacheManifest> BegunManifest() const;

    /// The folder that holds both the cache and the temporary folder, to which the list's paths are relative, so that
    /// the data folder may move.
    std::string Root() const;

private:
    struct List;

    std::string ListPath() const;
    std::string StagingPath() const;
    std::optional<List> ReadList() const;
    void RemoveUnnamed(const std::vector<std::string>& kept) const;

    BundleCache m_Cache;
};

/// Throws when a bundle's file would lie in a folder that is another bundle's file, or has a name too long for the
/// cache in that folder: no install could put it there.
void CheckPathsFit(const AssetCacheManifest& manifest, const std::string& cacheDirectory);

}  // namespace adit::assets
