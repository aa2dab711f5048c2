#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>

#include "assets/asset_cache_manifest.h"
#include "base/error.h"

namespace adit::assets {

/// A begun install that cannot be finished now, as when a file is in the way that cannot be removed.
class UnfinishedInstall : public base::Error {
public:
    using base::Error::Error;
};

/// The writable cache folder and the temporary folder in which an update collects. The cache only ever holds whole
/// versions: the files of an update wait in the temporary folder, checked, until all have come. Then everything that
/// the install writes is staged, a list of its moves is written, which is the moment that commits it, and the launch
/// that finds the list only renames. Everything here waits for the disk, and so is for worker threads.
class BundleCache {
public:
    BundleCache(std::string directory, std::string temporaryDirectory)
        : m_Directory(std::move(directory)), m_TemporaryDirectory(std::move(temporaryDirectory)) {}

    enum class Holding { Nowhere, Installed, Collected };

    /// Where the bundle's file is whole: in the cache, or collected in the temporary folder. Nowhere once a stop is
    /// requested.
    Holding Find(const BundleManifest& bundle, const std::stop_token& stop) const;

    /// Removes from the temporary folder everything that is not a usable part of a download of these bundles: other
    /// files, a folder where a file goes, and the temporary folder's own place when a file holds it. Nothing while an
    /// install is begun.
    void Prune(const std::vector<BundleManifest>& wanted) const;

    /// The file in the temporary folder into which the bundle is downloaded, going on from what it holds. One that is
    /// as long as the bundle already, and so not the bundle, is removed first.
    std::string BeginCollecting(const BundleManifest& bundle) const;

    /// Whether the file that has come for the bundle into the temporary folder is whole. One that is not is removed;
    /// one that is stays, and is on the disk before this answers.
    bool Collect(const BundleManifest& bundle, const std::stop_token& stop) const;

    /// Why the collected file of a bundle, whole as it is, cannot serve all the same: it does not open, an entry does
    /// not read, or a script of a script bundle cannot be deciphered with the game's `scriptKey`. Such a file is
    /// removed. Nothing when it serves.
    std::optional<std::string> RemoveIfUnusable(const BundleManifest& bundle) const;

    /// What Damage() says of a file that is not there.
    static constexpr std::string_view kMissing = "it is missing";

    /// Why the bundle's file in the cache cannot be whole, from what the folder says of it and from opening it; with
    /// `thorough` also from its hash. Nothing when it may be.
    std::optional<std::string> Damage(const BundleManifest& bundle, bool thorough) const;

    /// Removes the bundle's file, or what holds its place, from the cache; a failure is logged.
    void Remove(const BundleManifest& bundle) const;

    /// Commits the install of the manifest with the collected files of the bundles named and without the cached files
    /// of those that the package holds. When there is nothing to move or remove it is done at once and false;
    /// otherwise it is staged and committed, to be finished by FinishInstall(), and true. Throws when it can be
    /// neither, and then nothing has changed that the installed version uses.
    bool Install(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                 const AssetCacheManifest& builtIn) const;

    enum class Finish {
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
    Finish FinishInstall() const;

    /// Removes the list of a begun install, and what it staged.
    void DropInstall() const;

    /// Throws when it cannot tell.
    bool HasPendingInstall() const;

    /// The folder that holds both the cache and the temporary folder, to which the list's paths are relative, so that
    /// the data folder may move.
    std::string Root() const;

    /// The manifest of an install that was begun and not finished; nothing when there is none, or its list is torn.
    /// Throws when the list cannot be read.
    std::optional<AssetCacheManifest> PendingManifest() const;

    const std::string& Directory() const { return m_Directory; }
    const std::string& TemporaryDirectory() const { return m_TemporaryDirectory; }
    std::string PathOf(std::string_view relative) const;
    std::string CollectedPathOf(std::string_view relative) const;

    /// Whether a path of a bundle record names what the cache keeps for itself: its manifest, the list of an install,
    /// what an install stages, or a draft.
    static bool IsOwnName(std::string_view path);

private:
    struct List;

    std::string ListPath() const;
    std::string StagingPath() const;
    std::optional<List> ReadList() const;
    void RemoveUnnamed(const std::vector<std::string>& kept) const;

    std::string m_Directory;
    std::string m_TemporaryDirectory;
};

/// Removes what the relative path names below the folder `top`, unless a link or a file on the way would lead out of
/// it. False when there was nothing to remove there.
bool RemoveInside(const std::filesystem::path& top, std::string_view relative);

/// Throws when a bundle's file would lie in a folder that is another bundle's file, or has a name too long for the
/// cache in that folder: no install could put it there.
void CheckPathsFit(const AssetCacheManifest& manifest, const std::string& cacheDirectory);

/// The bundles of a manifest, in its order, by whether the package has them with the same name, variant and hash.
struct BundleOrigins {
    /// Throws when the manifest has a name and variant twice.
    BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn);

    std::vector<BundleManifest> packaged;
    std::vector<BundleManifest> updated;
};

}  // namespace adit::assets
