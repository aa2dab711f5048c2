#include "assets/update/bundle_cache.h"

#include <set>
#include <tuple>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/utilities.h"
#include "base/error.h"
#include "base/file.h"
#include "base/log.h"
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

void Sync(const std::string& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    const bool synced = descriptor >= 0 && (::fsync(descriptor) == 0 || errno == EINVAL);
    if (descriptor >= 0) ::close(descriptor);
    if (!synced) throw base::Error("cannot write {}: {}", path, std::strerror(errno));
}

dev_t DeviceOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

/// A collected file, which is on the disk already. The temporary folder may be on another file system than the cache,
/// and only a move within one is all or nothing. The folders whose entries have yet to reach the disk are noted.
void Move(const fs::path& from, const fs::path& to, std::set<std::string>& unsynced) {
    fs::create_directories(to.parent_path());
    if (DeviceOf(from) == DeviceOf(to.parent_path())) {
        fs::rename(from, to);
        unsynced.insert(to.parent_path());
        return;
    }
    const fs::path draft = to.string() + ".writing";
    fs::copy_file(from, draft, fs::copy_options::overwrite_existing);
    base::ReplaceFile(draft, to);
    fs::remove(from);
}

}  // namespace

BundleCache::Holding BundleCache::Find(const BundleManifest& bundle, const std::stop_token& stop) const {
    if (IsWhole(PathOf(bundle.Path), bundle, stop)) return Holding::Installed;
    if (IsWhole(CollectedPathOf(bundle.Path), bundle, stop)) return Holding::Collected;
    return Holding::Nowhere;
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
        Sync(file, O_RDONLY);
        return true;
    }
    // Neither a resumed download nor a later check may take it for the beginning of the right one.
    std::error_code ignored;
    if (!stop.stop_requested()) fs::remove(file, ignored);
    return false;
}

std::optional<std::string> BundleCache::Damage(const BundleManifest& bundle, bool opening) const {
    std::error_code failure;
    const uintmax_t size = fs::file_size(PathOf(bundle.Path), failure);
    if (failure) return failure == std::errc::no_such_file_or_directory ? "it is missing" : failure.message();
    if (bundle.Length > 0 && size != static_cast<uintmax_t>(bundle.Length))
        return fmt::format("it has {} bytes, not {}", size, bundle.Length);
    try {
        if (opening) const engine::BundleFile file(PathOf(bundle.Path));
    } catch (const engine::DamagedBundle& damage) {
        return damage.what();
    } catch (const std::exception&) {
        // It may open later; what cannot be read at all is not fetched again for that.
    }
    return std::nullopt;
}

void BundleCache::Remove(const BundleManifest& bundle) const {
    std::error_code ignored;
    fs::remove(PathOf(bundle.Path), ignored);
}

void BundleCache::Restore(const BundleManifest& bundle) const {
    std::set<std::string> unsynced;
    Move(CollectedPathOf(bundle.Path), PathOf(bundle.Path), unsynced);
    for (const std::string& folder : unsynced) Sync(folder, O_RDONLY | O_DIRECTORY);
}

bool BundleCache::Install(const AssetCacheManifest& manifest, const std::vector<BundleManifest>& collected,
                          const AssetCacheManifest& builtIn) const {
    nlohmann::json moved = nlohmann::json::array();
    for (const BundleManifest& bundle : collected) moved.push_back(bundle.Path);
    nlohmann::json removed = nlohmann::json::array();
    for (const BundleManifest& bundle : BundleOrigins(manifest, builtIn).packaged)
        if (fs::is_regular_file(PathOf(bundle.Path))) removed.push_back(bundle.Path);

    if (moved.empty() && removed.empty()) {
        base::WriteFileAtomically(PathOf(Utilities::LocalManifestFileName()), manifest.ToJson());
        return false;
    }
    // The install must not fail where the manifest goes, once the files have begun to move.
    if (const std::string path = PathOf(Utilities::LocalManifestFileName());
        fs::exists(path) && !fs::is_regular_file(path))
        throw base::Error("cannot replace {}: {}", path, std::strerror(EISDIR));
    const nlohmann::json journal{{"manifest", manifest.ToJson()}, {"moved", moved}, {"removed", removed}};
    base::WriteFileAtomically(JournalPath(), journal.dump());
    return true;
}

void BundleCache::FinishInstall() const {
    const std::string journalPath = JournalPath();
    if (!fs::exists(journalPath)) return;
    nlohmann::json journal;
    try {
        journal = nlohmann::json::parse(base::ReadFile(journalPath));
    } catch (const std::exception& failure) {
        // It was written whole before anything moved, so the disk has damaged it since; what it would move is checked
        // at launch all the same.
        base::Log::Error("the begun install {} cannot be read, and is dropped: {}", journalPath, failure.what());
        fs::remove(journalPath);
        return;
    }
    try {
        // A file that is no longer collected was moved before the process died.
        std::set<std::string> unsynced;
        for (const std::string path : journal.at("moved"))
            if (fs::exists(CollectedPathOf(path))) Move(CollectedPathOf(path), PathOf(path), unsynced);
        for (const std::string path : journal.at("removed")) fs::remove(PathOf(path));
        for (const std::string& folder : unsynced) Sync(folder, O_RDONLY | O_DIRECTORY);
        base::WriteFileAtomically(PathOf(Utilities::LocalManifestFileName()),
                                  journal.at("manifest").get<std::string>());
        fs::remove(journalPath);
        Sync(m_Directory, O_RDONLY | O_DIRECTORY);
    } catch (const std::exception& failure) {
        throw base::Error("cannot finish installing the update in {}: {}", m_Directory, failure.what());
    }
    // What is left there was collected for another version, or only begun.
    std::error_code ignored;
    fs::remove_all(m_TemporaryDirectory, ignored);
}

bool BundleCache::HasPendingInstall() const {
    std::error_code ignored;
    return fs::exists(JournalPath(), ignored);
}

std::optional<AssetCacheManifest> BundleCache::PendingManifest() const {
    const std::string journalPath = JournalPath();
    if (!fs::exists(journalPath)) return std::nullopt;
    return AssetCacheManifest::Deserialize(
        nlohmann::json::parse(base::ReadFile(journalPath)).at("manifest").get<std::string>());
}

std::string BundleCache::PathOf(std::string_view relative) const {
    return Utilities::CombinePath(m_Directory, relative);
}

std::string BundleCache::CollectedPathOf(std::string_view relative) const {
    return fs::path(Utilities::CombinePath(m_TemporaryDirectory, relative)).lexically_normal();
}

std::string BundleCache::JournalPath() const {
    return PathOf(Utilities::LocalManifestFileName() + ".install");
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
