#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

#include "assets/asset_cache_manifest.h"
#include "base/error.h"

namespace adit::assets {

/// The writable cache folder and the temporary folder in which an update collects: whether a bundle's file is whole
/// in either, and the collecting of it. The files of an update wait in the temporary folder, checked, until all have
/// come, and a BundleInstall puts them in the cache. Everything here waits for the disk, and so is for worker threads.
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

    /// Why the collected file of a bundle, whole as it is, cannot serve all the same: it does not open, an entry does
    /// not read, or a script of a script bundle cannot be deciphered with the game's `scriptKey`. Such a file is
    /// removed. Nothing when it serves.
    std::optional<std::string> RemoveIfUnusable(const BundleManifest& bundle) const;

    /// Whether the file has the bundle's length and hash. False once a stop is requested.
    static bool IsWhole(const std::string& file, const BundleManifest& bundle, const std::stop_token& stop);

    /// What Damage() says of a file that is not there.
    static constexpr std::string_view kMissing = "it is missing";

    /// Why the bundle's file in the cache cannot be whole, from what the folder says of it and from opening it; with
    /// `thorough` also from its hash. Nothing when it may be.
    std::optional<std::string> Damage(const BundleManifest& bundle, bool thorough) const;

    /// Removes the bundle's file, or what holds its place, from the cache; a failure is logged.
    void Remove(const BundleManifest& bundle) const;

    const std::string& Directory() const { return m_Directory; }
    const std::string& TemporaryDirectory() const { return m_TemporaryDirectory; }
    std::string PathOf(std::string_view relative) const;
    std::string CollectedPathOf(std::string_view relative) const;

    /// Whether a path of a bundle record names what the cache keeps for itself: its manifest, the list of an install,
    /// what an install stages, or a draft.
    static bool IsOwnName(std::string_view path);

private:
    std::string m_Directory;
    std::string m_TemporaryDirectory;
};

/// Removes what the relative path names below the folder `top`, unless a link or a file on the way would lead out of
/// it. False when there was nothing to remove there.
bool RemoveInside(const std::filesystem::path& top, std::string_view relative);

/// The bundles of a manifest, in its order, by whether the package has them with the same name, variant and hash.
/// They are the manifest's own records, which must outlive them.
struct BundleOrigins {
    using Records = std::vector<std::reference_wrapper<const BundleManifest>>;

    /// Throws when the manifest has a name and variant twice.
    BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn);

    Records packaged;
    Records updated;
};

}  // namespace adit::assets
