#include "assets/update/bundle_install.h"

#include <algorithm>
#include <climits>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/update/install_list.h"
#include "assets/utilities.h"
#include "base/error.h"
#include "base/file.h"
#include "base/log.h"
#include "base/text.h"

namespace adit::assets {
namespace {

namespace fs = std::filesystem;

using base::Exists;
using base::IsFolder;

dev_t DeviceOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

/// Makes the folders from the cache down to `folder` that are missing, noting the folders whose names change. It stops
/// at a name in the way, which only the finish may remove: until then the installed version may use it.
void MakeFolders(const fs::path& top, const fs::path& folder, std::set<std::string>& unsynced) {
    fs::path reached = top;
    for (const fs::path& part : folder.lexically_relative(top)) {
        reached /= part;
        if (IsFolder(reached)) continue;
        if (Exists(reached)) return;
        base::MakeFolder(reached);
        unsynced.insert(reached.parent_path());
        unsynced.insert(reached);
    }
}

/// Clears the way for a rename to `target` below the cache: a name in the way is removed, and a missing folder made.
void ClearWay(const fs::path& top, const fs::path& target, std::set<std::string>& touched) {
    fs::path reached = top;
    for (const fs::path& part : target.parent_path().lexically_relative(top)) {
        reached /= part;
        if (IsFolder(reached)) continue;
        base::Remove(reached);
        base::MakeFolder(reached);
        touched.insert(reached.parent_path());
    }
    if (IsFolder(target)) base::RemoveAll(target);
}

std::string RelativeTo(const fs::path& root, const fs::path& path) {
    return path.lexically_normal().lexically_relative(root).string();
}

/// The folders from each one named up to `top`, which holds them all, each once.
std::set<std::string> FoldersUpTo(const fs::path& top, const std::set<std::string>& folders) {
    std::set<std::string> all;
    for (const std::string& folder : folders)
        for (fs::path up = folder; !up.empty() && up != up.parent_path(); up = up.parent_path()) {
            all.insert(up.string());
            if (up == top) break;
        }
    return all;
}

/// A record whose file the cache could never hold: a rename to it would fail on every launch.
std::optional<std::string> Unplaceable(const fs::path& file) {
    for (const fs::path& part : file)
        if (part.string().size() > NAME_MAX)
            return fmt::format("a name in {} is longer than {} bytes", file.string(), NAME_MAX);
    if (file.string().size() >= PATH_MAX) return fmt::format("{} is longer than {} bytes", file.string(), PATH_MAX - 1);
    return std::nullopt;
}

void LogCommitted(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected) {
    int64_t bytes = 0;
    for (const BundleManifest& bundle : collected) bytes += std::max<int64_t>(bundle.Length, 0);
    base::Log::Info("the update to version {} is installed: {} bundle{} came, of {} bytes", manifest.Version.Value,
                    collected.size(), collected.size() == 1 ? "" : "s", bytes);
}

}  // namespace

/// A list found, or its text that fails its check.
struct BundleInstall::List : InstallList {
    bool torn = false;
};

void BundleInstall::Prune(const BundleOrigins::Records& wanted) const {
    // A begun install moves its files from there.
    if (IsBegun()) return;
    const fs::path folder = m_Cache.TemporaryDirectory();
    for (const fs::path& place : {folder.parent_path(), folder})
        if (Exists(place) && !IsFolder(place)) fs::remove(place);
    if (!IsFolder(folder)) return;

    std::set<std::string> files;
    std::set<std::string> onTheWay;
    for (const BundleManifest& bundle : wanted) {
        const fs::path file = m_Cache.CollectedPathOf(bundle.Path);
        files.insert(file.string());
        for (fs::path up = file.parent_path(); up != folder && up.has_relative_path(); up = up.parent_path())
            onTheWay.insert(up.string());
    }
    std::vector<fs::path> unusable;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string path = entry->path().lexically_normal().string();
        const fs::file_type type = entry->symlink_status().type();
        if (type == fs::file_type::directory && onTheWay.contains(path)) continue;
        if (type == fs::file_type::regular && files.contains(path)) continue;
        if (type == fs::file_type::directory) entry.disable_recursion_pending();
        unusable.push_back(entry->path());
    }
    for (const fs::path& path : unusable) fs::remove_all(path);
}

bool BundleInstall::Commit(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                           const AssetCacheManifest& builtIn) const {
    const BundleOrigins origins(manifest, builtIn);
    std::vector<std::string> kept;
    kept.reserve(origins.updated.size());
    for (const BundleManifest& bundle : origins.updated) kept.push_back(bundle.Path);
    std::vector<std::string> removed;
    for (const BundleManifest& bundle : origins.packaged)
        if (Exists(m_Cache.PathOf(bundle.Path))) removed.push_back(bundle.Path);
    for (const BundleManifest& bundle : collected)
        if (const std::optional<std::string> why = Unplaceable(m_Cache.PathOf(bundle.Path)))
            throw base::Error("cannot install {}: {}", bundle.Path, *why);

    const std::string manifestPath = m_Cache.PathOf(Utilities::LocalManifestFileName());
    InstallList list{.manifest = manifest.ToJson(), .removed = std::move(removed), .kept = std::move(kept)};
    if (collected.empty() && list.removed.empty()) {
        base::WriteFileAtomically(manifestPath, list.manifest);
        LogCommitted(manifest, collected);
        return false;
    }
    // The finish must not fail where the manifest goes, once the files have begun to move.
    if (Exists(manifestPath) && !fs::is_regular_file(manifestPath))
        throw base::Error("cannot replace {}: {}", manifestPath, std::strerror(EISDIR));

    // What an earlier install staged and did not commit is of no use.
    const fs::path staging = StagingPath();
    base::RemoveAll(staging);
    const fs::path root = Root();
    std::set<std::string> unsynced;
    if (!IsFolder(m_Cache.Directory())) {
        base::MakeFolders(m_Cache.Directory());
        unsynced.insert(m_Cache.Directory());
    }
    const dev_t cacheDevice = DeviceOf(m_Cache.Directory());

    list.moves.reserve(collected.size());
    for (const BundleManifest& bundle : collected) {
        fs::path from = m_Cache.CollectedPathOf(bundle.Path);
        const fs::path to = m_Cache.PathOf(bundle.Path);
        // Only a rename within one file system is all or nothing, and the temporary folder may lie on another one.
        if (DeviceOf(from) != cacheDevice) {
            const fs::path copy = fs::path(staging) / "bundles" / fs::path(bundle.Path).lexically_normal();
            MakeFolders(m_Cache.Directory(), copy.parent_path(), unsynced);
            base::CopyFile(from, copy);
            from = copy;
        } else {
            // Whoever left it there, it is on the disk before a rename puts it over an installed bundle.
            base::Sync(from, false);
        }
        unsynced.insert(from.parent_path().string());
        MakeFolders(m_Cache.Directory(), to.parent_path(), unsynced);
        list.moves.push_back({.from = RelativeTo(root, from),
                              .to = RelativeTo(root, to),
                              .bundle = BundleManifest{.Path = bundle.Path, .Hash = bundle.Hash}});
    }
    base::WriteFileAtomically(staging / "manifest", list.manifest);
    unsynced.insert(m_Cache.Directory());
    // Every name that the list relies on, up to the data folder, whose first folders a first launch has just made.
    for (const std::string& folder : FoldersUpTo(root, unsynced)) base::Sync(folder, true);

    try {
        base::WriteFileAtomically(ListPath(), list.ToText());
    } catch (...) {
        // An install reported as failed must not be finished later: the list goes, or else it was committed after all.
        if (Exists(ListPath())) {
            try {
                Drop();
            } catch (const std::exception& failure) {
                base::Log::Error("{}", failure.what());
            }
            if (Exists(ListPath())) {
                base::Log::Error("the list of the install cannot be removed, so the install stays committed");
                LogCommitted(manifest, collected);
                return true;
            }
        }
        throw;
    }
    LogCommitted(manifest, collected);
    return true;
}

BundleInstall::Outcome BundleInstall::Finish() const {
    const std::optional<List> list = ReadList();
    if (!list) return Outcome::None;
    if (list->torn) {
        base::Log::Error(
            "the list of the begun install {} fails its check, so what is installed is checked by its hashes",
            ListPath());
        return Outcome::Torn;
    }
    const fs::path root = Root();
    bool unproven = false;
    try {
        std::set<std::string> touched;
        for (const InstallList::Move& move : list->moves) {
            const fs::path from = root / move.from;
            const fs::path to = root / move.to;
            // A file that is no longer staged was moved before the process died, unless a power cut took both.
            if (!Exists(from)) {
                if (move.bundle && !BundleCache::IsWhole(to.string(), *move.bundle, {})) {
                    base::Log::Error("{} was moved, or lost, and is not whole", to.string());
                    unproven = true;
                }
                continue;
            }
            try {
                ClearWay(m_Cache.Directory(), to, touched);
                base::Rename(from, to);
            } catch (const base::FileError& error) {
                if (error.Code() != ENAMETOOLONG) throw;
                // No later launch could make it either.
                base::Log::Error("{}: the install is dropped, and what it moved is checked by its hashes",
                                 error.what());
                for (const std::string& folder : touched)
                    if (IsFolder(folder)) base::Sync(folder, true);
                return Outcome::Torn;
            }
            touched.insert(from.parent_path());
            touched.insert(to.parent_path());
        }
        // A removed bundle's path may have become a folder meanwhile, as a moved one's may.
        for (const std::string& path : list->removed)
            if (RemoveInside(m_Cache.Directory(), path)) touched.insert(fs::path(m_Cache.PathOf(path)).parent_path());
        if (const fs::path staged = fs::path(StagingPath()) / "manifest"; Exists(staged)) {
            base::Rename(staged, m_Cache.PathOf(Utilities::LocalManifestFileName()));
            touched.insert(m_Cache.Directory());
            touched.insert(staged.parent_path());
        }
        for (const std::string& folder : touched)
            if (IsFolder(folder)) base::Sync(folder, true);
    } catch (const std::exception& failure) {
        throw UnfinishedInstall("cannot finish installing the update in {}: {}", m_Cache.Directory(), failure.what());
    }
    // The new manifest is in place: what is left over is only in the way of nothing, and goes with a later install.
    try {
        RemoveUnnamed(list->kept);
    } catch (const std::exception& failure) {
        base::Log::Error("cannot clear {} of what its manifest does not name: {}", m_Cache.Directory(), failure.what());
    }
    if (unproven) return Outcome::Torn;
    try {
        base::Remove(ListPath());
        base::Sync(m_Cache.Directory(), true);
    } catch (const std::exception& failure) {
        throw UnfinishedInstall("cannot finish installing the update in {}: {}", m_Cache.Directory(), failure.what());
    }
    // What is left there was collected for another version, or only begun.
    try {
        base::RemoveAll(m_Cache.TemporaryDirectory());
    } catch (const std::exception& failure) {
        base::Log::Error("cannot empty {}: {}", m_Cache.TemporaryDirectory(), failure.what());
    }
    return Outcome::Done;
}

void BundleInstall::Drop() const {
    base::RemoveAll(StagingPath());
    if (base::Remove(ListPath())) base::Sync(m_Cache.Directory(), true);
}

bool BundleInstall::IsBegun() const {
    return Exists(ListPath());
}

std::optional<AssetCacheManifest> BundleInstall::BegunManifest() const {
    const std::optional<List> list = ReadList();
    if (!list || list->torn) return std::nullopt;
    return AssetCacheManifest::Deserialize(list->manifest);
}

std::optional<BundleInstall::List> BundleInstall::ReadList() const {
    if (!IsBegun()) return std::nullopt;
    // A list that cannot be read now may be read later: it is kept.
    List list;
    if (std::optional<InstallList> read = InstallList::Parse(base::ReadFile(ListPath())))
        static_cast<InstallList&>(list) = std::move(*read);
    else
        list.torn = true;
    return list;
}

void BundleInstall::RemoveUnnamed(const std::vector<std::string>& kept) const {
    // A cache folder that is a link leads out of the data folder, where nothing is the host's to remove.
    if (!IsFolder(m_Cache.Directory())) return;
    std::set<std::string> named{m_Cache.PathOf(Utilities::LocalManifestFileName()), ListPath()};
    for (const std::string& path : kept) named.insert(fs::path(m_Cache.PathOf(path)).lexically_normal().string());
    std::vector<fs::path> unnamed;
    std::vector<fs::path> folders;
    for (auto entry = fs::recursive_directory_iterator(m_Cache.Directory());
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->symlink_status().type() == fs::file_type::directory) {
            folders.push_back(entry->path());
        } else if (!named.contains(entry->path().lexically_normal().string())) {
            unnamed.push_back(entry->path());
        }
    }
    std::set<std::string> touched;
    for (const fs::path& path : unnamed)
        if (base::Remove(path)) touched.insert(path.parent_path());
    // The deepest first, so that a folder that only held empty ones goes too.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (fs::is_empty(*folder) && base::Remove(*folder)) touched.insert(folder->parent_path());
    }
    // Before the list goes, which is the end of the install.
    for (const std::string& folder : touched)
        if (IsFolder(folder)) base::Sync(folder, true);
}

std::string BundleInstall::Root() const {
    // The data folder: the nearest that holds both.
    fs::path cache = fs::path(m_Cache.Directory()).lexically_normal();
    const fs::path temporary = fs::path(m_Cache.TemporaryDirectory()).lexically_normal();
    while (!cache.empty() && cache != cache.parent_path() && !temporary.lexically_relative(cache).empty() &&
           *temporary.lexically_relative(cache).begin() == "..")
        cache = cache.parent_path();
    return cache.string();
}

std::string BundleInstall::ListPath() const {
    return m_Cache.PathOf(Utilities::LocalManifestFileName() + ".install");
}

std::string BundleInstall::StagingPath() const {
    return m_Cache.PathOf(Utilities::LocalManifestFileName() + ".staged");
}

void CheckPathsFit(const AssetCacheManifest& manifest, const std::string& cacheDirectory) {
    std::set<fs::path> files;
    for (const BundleManifest& bundle : manifest.BundleManifests) {
        files.insert(fs::path(base::ReplaceAll(bundle.Path, "\\", "/")).lexically_normal());
        if (const std::optional<std::string> why = Unplaceable(Utilities::CombinePath(cacheDirectory, bundle.Path)))
            throw base::Error("the manifest's bundle {} cannot be installed: {}", bundle.Name, *why);
    }
    for (const fs::path& file : files)
        for (fs::path up = file.parent_path(); up.has_relative_path(); up = up.parent_path())
            if (files.contains(up))
                throw base::Error("the manifest has {} as a bundle's file and as the folder of {}", up.string(),
                                  file.string());
}

}  // namespace adit::assets
