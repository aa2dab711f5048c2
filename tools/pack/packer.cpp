#include "pack/packer.h"

#include "assets/asset_manifest_database.h"
#include "assets/utilities.h"
#include "base/error.h"
#include "base/file.h"
#include "core/global_variable.h"

namespace adit::pack {
namespace {

namespace fs = std::filesystem;
using assets::AssetCacheManifest;
using assets::Utilities;

constexpr std::string_view kCache = assets::AssetManifestDatabase::CACHE_SUBPATH;
constexpr std::string_view kCopiedAsTheyAre[] = {"settings.json", "scenes", "resources"};

ContentPlan Plan(const Packer& packer) {
    if (!assets::AssetVersion(packer.version).Valid)
        throw base::Error("\"{}\" is no content version: that is three numbers up to 99, as in 1.2.3", packer.version);
    return ReadSourceFolder(packer.source, base::EncryptTool(packer.scriptKey), packer.progress);
}

AssetCacheManifest WriteCache(const Packer& packer, const ContentPlan& plan, const fs::path& cache,
                              const std::string& manifestName) {
    AssetCacheManifest manifest{assets::AssetVersion(packer.version), plan.addressables};
    for (const BundlePlan& bundle : plan.bundles) {
        assets::BundleManifest& record = manifest.BundleManifests.emplace_back(bundle.record);
        packer.progress(fmt::format("[{}/{}] {}", manifest.BundleManifests.size(), plan.bundles.size(), record.Path));

        const fs::path file = cache / record.Path;
        WriteBundle(file, bundle.entries);
        record.Hash = Utilities::GetAssetBundleHash(file.string(), record.Path, packer.bundleSalt);
        record.Length = static_cast<int64_t>(fs::file_size(file));
    }
    base::WriteFileAtomically(cache / manifestName, manifest.ToJson());
    return manifest;
}

}  // namespace

AssetCacheManifest Packer::WritePackage(const fs::path& package) const {
    const ContentPlan plan = Plan(*this);
    const fs::path cache = package / "StreamingAssets" / kCache;
    if (fs::exists(package) && (fs::equivalent(package, source) || !(fs::is_empty(package) || fs::exists(cache))))
        throw base::Error("{}: it is neither empty nor a package", package.string());

    fs::remove_all(cache);
    fs::create_directories(cache);
    for (const std::string_view name : kCopiedAsTheyAre) {
        fs::remove_all(package / name);
        if (fs::exists(source / name)) fs::copy(source / name, package / name, fs::copy_options::recursive);
    }
    return WriteCache(*this, plan, cache, Utilities::LocalManifestFileName());
}

AssetCacheManifest Packer::WriteServerTree(const fs::path& tree) const {
    const fs::path platform = tree / core::GlobalVariable::ClientVersion() / "Android";
    AssetCacheManifest manifest =
        WriteCache(*this, Plan(*this), platform / kCache, Utilities::ManifestFileName(version));
    base::WriteFileAtomically(platform / "version", version);
    return manifest;
}

}  // namespace adit::pack
