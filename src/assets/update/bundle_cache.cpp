#include "assets/update/bundle_cache.h"

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/update/install_list.h"
#include "assets/utilities.h"
#include "base/encrypt_tool.h"
#include "base/error.h"
#include "base/file.h"
#include "base/log.h"
#include "base/text.h"
#include "core/settings.h"
#include "engine/bundle_file.h"

namespace adit::assets {
namespace {

namespace fs = std::filesystem;

bool IsWhole(const std::string& file, const BundleManifest& bundle, const std::stop_token& stop) {
    std::error_code missing;
    const uintmax_t size = fs::file_size(file, missing);
    // An empty hash is what a missing file has, and a length of 0 or less is no length at all.
    return !missing && !bundle.Hash.empty() && (bundle.Length <= 0 || size == static_cast<uintmax_t>(bundle.Length)) &&
           Utilities::GetAssetBundleHash(file, bundle.Path, stop) == bundle.Hash;
}

bool IsScriptBundle(const BundleManifest& bundle) {
    return base::ToLower(bundle.Name).starts_with("bundles/lua/");
}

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

}  // namespace

bool RemoveInside(const fs::path& top, std::string_view relative) {
    if (!IsFolder(top)) return false;
    const fs::path inside = fs::path(base::ReplaceAll(relative, "\\", "/")).lexically_normal();
    fs::path reached = top;
    for (auto part = inside.begin(); part != inside.end(); ++part) {
        reached /= *part;
        // Missing, a file or a link: nothing below it is the cache's.
        if (std::next(part) != inside.end() && !IsFolder(reached)) return false;
    }
    if (!Exists(reached)) return false;
    base::RemoveAll(reached);
    return true;
}

namespace {

void LogCommitted(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected) {
    int64_t bytes = 0;
    for (const BundleManifest& bundle : collected) bytes += std::max<int64_t>(bundle.Length, 0);
    base::Log::Info("the update to version {} is installed: {} bundle{} came, of {} bytes", manifest.Version.Value,
                    collected.size(), collected.size() == 1 ? "" : "s", bytes);
}

}  // namespace

/// A list found, or its text that fails its check.
struct BundleCache::List : InstallList {
    bool torn = false;
};

BundleCache::Holding BundleCache::Find(const BundleManifest& bundle, const std::stop_token& stop) const {
    if (IsWhole(PathOf(bundle.Path), bundle, stop)) return Holding::Installed;
    if (IsWhole(CollectedPathOf(bundle.Path), bundle, stop)) return Holding::Collected;
    return Holding::Nowhere;
}

void BundleCache::Prune(const std::vector<BundleManifest>& wanted) const {
    // A begun install moves its files from there.
    if (HasPendingInstall()) return;
    const fs::path folder = m_TemporaryDirectory;
    for (const fs::path& place : {folder.parent_path(), folder})
        if (Exists(place) && !IsFolder(place)) fs::remove(place);
    if (!IsFolder(folder)) return;

    std::set<std::string> files;
    std::set<std::string> onTheWay;
    for (const BundleManifest& bundle : wanted) {
        const fs::path file = CollectedPathOf(bundle.Path);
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

std::string BundleCache::BeginCollecting(const BundleManifest& bundle) const {
    std::string file = CollectedPathOf(bundle.Path);
    std::error_code absent;
    const uintmax_t received = fs::file_size(file, absent);
    if (!absent && bundle.Length > 0 && received >= static_cast<uintmax_t>(bundle.Length)) fs::remove(file, absent);
    return file;
}

bool BundleCache::Collect(const BundleManifest& bundle, const std::stop_token& stop) const {
    const std::string file = CollectedPathOf(bundle.Path);
    if (IsWhole(file, bundle, stop)) {
        base::Sync(file, false);
        return true;
    }
    // Neither a resumed download nor a later check may take it for the beginning of the right one.
    std::error_code ignored;
    if (!stop.stop_requested()) fs::remove(file, ignored);
    return false;
}

std::optional<std::string> BundleCache::RemoveIfUnusable(const BundleManifest& bundle) const {
    const std::string file = CollectedPathOf(bundle.Path);
    std::optional<std::string> reason;
    try {
        const engine::BundleFile opened(file);
        const std::optional<base::EncryptTool> cipher =
            IsScriptBundle(bundle) ? std::optional(base::EncryptTool(core::Settings().Text("scriptKey")))
                                   : std::nullopt;
        for (const std::string& name : opened.Names()) {
            if (!cipher || !name.ends_with(".lua")) {
                opened.Check(name);
                continue;
            }
            const base::Bytes script = opened.Read(name);
            try {
                cipher->Decrypt(script);
            } catch (const std::exception& failure) {
                throw base::Error(
                    "its script {} cannot be deciphered with this game's scriptKey, so it is another game's content "
                    "or broken ({})",
                    name, failure.what());
            }
        }
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    std::error_code ignored;
    if (reason) fs::remove(file, ignored);
    return reason;
}

std::optional<std::string> BundleCache::Damage(const BundleManifest& bundle, bool thorough) const {
    const std::string file = PathOf(bundle.Path);
    std::error_code failure;
    const uintmax_t size = fs::file_size(file, failure);
    if (failure) return failure == std::errc::no_such_file_or_directory ? std::string(kMissing) : failure.message();
    if (bundle.Length > 0 && size != static_cast<uintmax_t>(bundle.Length))
        return fmt::format("it has {} bytes, not {}", size, bundle.Length);
    try {
        if (thorough && Utilities::GetAssetBundleHash(file, bundle.Path) != bundle.Hash)
            return "its hash is not its record's";
        const engine::BundleFile opened(file);
    } catch (const engine::DamagedBundle& damage) {
        return damage.what();
    } catch (const base::FileError& error) {
        if (error.IsDamage()) return error.what();
    } catch (const std::exception&) {
        // It may be read later; what cannot be read at all, as when too many files are open, is not fetched again.
    }
    return std::nullopt;
}

void BundleCache::Remove(const BundleManifest& bundle) const {
    try {
        RemoveInside(m_Directory, bundle.Path);
    } catch (const std::exception& failure) {
        base::Log::Error("{}", failure.what());
    }
}

bool BundleCache::Install(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                          const AssetCacheManifest& builtIn) const {
    const BundleOrigins origins(manifest, builtIn);
    std::vector<std::string> kept;
    for (const BundleManifest& bundle : origins.updated) kept.push_back(bundle.Path);
    std::vector<std::string> removed;
    for (const BundleManifest& bundle : origins.packaged)
        if (Exists(PathOf(bundle.Path))) removed.push_back(bundle.Path);
    for (const BundleManifest& bundle : collected)
        if (const std::optional<std::string> why = Unplaceable(PathOf(bundle.Path)))
            throw base::Error("cannot install {}: {}", bundle.Path, *why);

    const std::string manifestPath = PathOf(Utilities::LocalManifestFileName());
    if (collected.empty() && removed.empty()) {
        base::WriteFileAtomically(manifestPath, manifest.ToJson());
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
    if (!IsFolder(m_Directory)) {
        base::MakeFolders(m_Directory);
        unsynced.insert(m_Directory);
    }
    const dev_t cacheDevice = DeviceOf(m_Directory);

    InstallList list{.manifest = manifest.ToJson(), .removed = removed, .kept = kept};
    for (const BundleManifest& bundle : collected) {
        fs::path from = CollectedPathOf(bundle.Path);
        const fs::path to = PathOf(bundle.Path);
        // Only a rename within one file system is all or nothing, and the temporary folder may lie on another one.
        if (DeviceOf(from) != cacheDevice) {
            const fs::path copy = fs::path(staging) / "bundles" / fs::path(bundle.Path).lexically_normal();
            MakeFolders(m_Directory, copy.parent_path(), unsynced);
            base::CopyFile(from, copy);
            from = copy;
        } else {
            // Whoever left it there, it is on the disk before a rename puts it over an installed bundle.
            base::Sync(from, false);
        }
        unsynced.insert(from.parent_path().string());
        MakeFolders(m_Directory, to.parent_path(), unsynced);
        list.moves.push_back({.from = RelativeTo(root, from),
                              .to = RelativeTo(root, to),
                              .bundle = BundleManifest{.Path = bundle.Path, .Hash = bundle.Hash}});
    }
    base::WriteFileAtomically(staging / "manifest", manifest.ToJson());
    unsynced.insert(m_Directory);
    // Every name that the list relies on, up to the data folder, whose first folders a first launch has just made.
    for (const std::string& folder : FoldersUpTo(root, unsynced)) base::Sync(folder, true);

    try {
        base::WriteFileAtomically(ListPath(), list.ToText());
    } catch (...) {
        // An install reported as failed must not be finished later: the list goes, or else it was committed after all.
        if (Exists(ListPath())) {
            try {
                DropInstall();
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

BundleCache::Finish BundleCache::FinishInstall() const {
    const std::optional<List> list = ReadList();
    if (!list) return Finish::None;
    if (list->torn) {
        base::Log::Error(
            "the list of the begun install {} fails its check, so what is installed is checked by its hashes",
            ListPath());
        return Finish::Torn;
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
                if (move.bundle && !IsWhole(to.string(), *move.bundle, {})) {
                    base::Log::Error("{} was moved, or lost, and is not whole", to.string());
                    unproven = true;
                }
                continue;
            }
            try {
                ClearWay(m_Directory, to, touched);
                base::Rename(from, to);
            } catch (const base::FileError& error) {
                if (error.Code() != ENAMETOOLONG) throw;
                // No later launch could make it either.
                base::Log::Error("{}: the install is dropped, and what it moved is checked by its hashes",
                                 error.what());
                for (const std::string& folder : touched)
                    if (IsFolder(folder)) base::Sync(folder, true);
                return Finish::Torn;
            }
            touched.insert(from.parent_path());
            touched.insert(to.parent_path());
        }
        // A removed bundle's path may have become a folder meanwhile, as a moved one's may.
        for (const std::string& path : list->removed)
            if (RemoveInside(m_Directory, path)) touched.insert(fs::path(PathOf(path)).parent_path());
        if (const fs::path staged = fs::path(StagingPath()) / "manifest"; Exists(staged)) {
            base::Rename(staged, PathOf(Utilities::LocalManifestFileName()));
            touched.insert(m_Directory);
            touched.insert(staged.parent_path());
        }
        for (const std::string& folder : touched)
            if (IsFolder(folder)) base::Sync(folder, true);
    } catch (const std::exception& failure) {
        throw UnfinishedInstall("cannot finish installing the update in {}: {}", m_Directory, failure.what());
    }
    // The new manifest is in place: what is left over is only in the way of nothing, and goes with a later install.
    try {
        RemoveUnnamed(list->kept);
    } catch (const std::exception& failure) {
        base::Log::Error("cannot clear {} of what its manifest does not name: {}", m_Directory, failure.what());
    }
    if (unproven) return Finish::Torn;
    try {
        base::Remove(ListPath());
        base::Sync(m_Directory, true);
    } catch (const std::exception& failure) {
        throw UnfinishedInstall("cannot finish installing the update in {}: {}", m_Directory, failure.what());
    }
    // What is left there was collected for another version, or only begun.
    try {
        base::RemoveAll(m_TemporaryDirectory);
    } catch (const std::exception& failure) {
        base::Log::Error("cannot empty {}: {}", m_TemporaryDirectory, failure.what());
    }
    return Finish::Done;
}

void BundleCache::DropInstall() const {
    base::RemoveAll(StagingPath());
    if (base::Remove(ListPath())) base::Sync(m_Directory, true);
}

bool BundleCache::HasPendingInstall() const {
    return Exists(ListPath());
}

std::optional<AssetCacheManifest> BundleCache::PendingManifest() const {
    const std::optional<List> list = ReadList();
    if (!list || list->torn) return std::nullopt;
    return AssetCacheManifest::Deserialize(list->manifest);
}

std::optional<BundleCache::List> BundleCache::ReadList() const {
    if (!HasPendingInstall()) return std::nullopt;
    // A list that cannot be read now may be read later: it is kept.
    List list;
    if (std::optional<InstallList> read = InstallList::Parse(base::ReadFile(ListPath())))
        static_cast<InstallList&>(list) = std::move(*read);
    else
        list.torn = true;
    return list;
}

void BundleCache::RemoveUnnamed(const std::vector<std::string>& kept) const {
    // A cache folder that is a link leads out of the data folder, where nothing is the host's to remove.
    if (!IsFolder(m_Directory)) return;
    std::set<std::string> named{PathOf(Utilities::LocalManifestFileName()), ListPath()};
    for (const std::string& path : kept) named.insert(fs::path(PathOf(path)).lexically_normal().string());
    std::vector<fs::path> unnamed;
    std::vector<fs::path> folders;
    for (auto entry = fs::recursive_directory_iterator(m_Directory); entry != fs::recursive_directory_iterator();
         ++entry) {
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

std::string BundleCache::Root() const {
    // The data folder: the nearest that holds both.
    fs::path cache = fs::path(m_Directory).lexically_normal();
    const fs::path temporary = fs::path(m_TemporaryDirectory).lexically_normal();
    while (!cache.empty() && cache != cache.parent_path() && !temporary.lexically_relative(cache).empty() &&
           *temporary.lexically_relative(cache).begin() == "..")
        cache = cache.parent_path();
    return cache.string();
}

std::string BundleCache::PathOf(std::string_view relative) const {
    return Utilities::CombinePath(m_Directory, relative);
}

std::string BundleCache::CollectedPathOf(std::string_view relative) const {
    return fs::path(Utilities::CombinePath(m_TemporaryDirectory, relative)).lexically_normal();
}

bool BundleCache::IsOwnName(std::string_view path) {
    const fs::path normal = fs::path(base::ReplaceAll(base::ToLower(path), "\\", "/")).lexically_normal();
    if (normal.empty()) return false;
    if (normal.begin()->string().starts_with(base::ToLower(Utilities::LocalManifestFileName()))) return true;
    return std::any_of(normal.begin(), normal.end(),
                       [](const fs::path& part) { return part.string().ends_with(".writing"); });
}

std::string BundleCache::ListPath() const {
    return PathOf(Utilities::LocalManifestFileName() + ".install");
}

std::string BundleCache::StagingPath() const {
    return PathOf(Utilities::LocalManifestFileName() + ".staged");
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

BundleOrigins::BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn) {
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> inPackage;
    for (const BundleManifest& bundle : builtIn.BundleManifests)
        inPackage.emplace(bundle.Name, bundle.Variant, bundle.Hash);

    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const BundleManifest& bundle : manifest.BundleManifests) {
        if (!seen.emplace(bundle.Name, bundle.Variant).second)
            throw base::Error(R"(the manifest has the bundle "{}.{}" twice)", bundle.Name, bundle.Variant);
        (inPackage.contains({bundle.Name, bundle.Variant, bundle.Hash}) ? packaged : updated).push_back(bundle);
    }
}

}  // namespace adit::assets
