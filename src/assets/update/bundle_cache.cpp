#include "assets/update/bundle_cache.h"

#include <set>
#include <tuple>

#include "assets/utilities.h"
#include "base/error.h"
#include "base/file.h"

namespace adit::assets {
namespace {

namespace fs = std::filesystem;

bool HasHash(const std::string& file, const BundleManifest& bundle, const std::stop_token& stop) {
    // An empty hash is what a missing file has.
    return !bundle.Hash.empty() && Utilities::GetAssetBundleHash(file, bundle.Path, stop) == bundle.Hash;
}

struct RemovedOnExit {
    ~RemovedOnExit() {
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    fs::path path;
};

}  // namespace

bool BundleCache::Holds(const BundleManifest& bundle, const std::stop_token& stop) const {
    return HasHash(PathOf(bundle.Path), bundle, stop);
}

bool BundleCache::Install(const BundleManifest& bundle, const std::string& downloaded,
                          const std::stop_token& stop) const {
    const RemovedOnExit source{downloaded};
    if (!HasHash(downloaded, bundle, stop)) return false;

    // The temporary folder may be on another file system, and only a move within one is all or nothing.
    const std::string target = Utilities::SafePath(PathOf(bundle.Path));
    const RemovedOnExit draft{target + ".writing"};
    std::error_code notMoved;
    fs::rename(source.path, draft.path, notMoved);
    if (notMoved) fs::copy_file(source.path, draft.path, fs::copy_options::overwrite_existing);
    base::ReplaceFile(draft.path, target);
    return true;
}

bool BundleCache::RemoveOverrides(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn) const {
    bool removed = false;
    for (const BundleManifest& bundle : BundleOrigins(manifest, builtIn).packaged)
        if (const std::string path = PathOf(bundle.Path); fs::is_regular_file(path)) removed |= fs::remove(path);
    return removed;
}

void BundleCache::Save(const AssetCacheManifest& manifest) const {
    base::WriteFileAtomically(PathOf(Utilities::LocalManifestFileName()), manifest.ToJson());
}

std::string BundleCache::PathOf(std::string_view relative) const {
    return Utilities::CombinePath(m_Directory, relative);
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
