/*
 * Turns the plan of a source folder into bundles and a manifest on disk, either in a package or in
 * a server's tree. Both writers first call Plan, which settles the version, reads the source and
 * runs the inspection, so a bad source fails before the output changes. WriteCache then writes the
 * bundles and the manifest that records their hashes and lengths. A package gets them directly,
 * while the tree gets them by way of a staging folder, with the version text last.
 */
#include "pack/packer.h"

#include <map>

#include <fmt/ranges.h>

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

struct Content {
    std::string version;
    ContentPlan plan;
};

Content Plan(const Packer& packer) {
    const bool given = !packer.version.empty();
    const fs::path file = packer.source / "version.txt";
    // With a version given, version.txt is not read and may be absent.
    Content content{given ? packer.version : std::string(base::Trim(base::ReadFile(file)))};
    if (!assets::AssetVersion(content.version).Valid) {
        throw base::Error("{}: \"{}\" is no content version: that is three numbers up to 99, as in 1.2.3",
                          given ? "--content-version" : file.string(), content.version);
    }
    content.plan = ReadSourceFolder(packer.source, base::EncryptTool(packer.scriptKey), packer.progress);
    // The last step before the callers touch their output: what this throws leaves the output as
    // it was.
    packer.inspect(content.plan);
    return content;
}

AssetCacheManifest WriteCache(const Packer& packer, const Content& content, const fs::path& cache,
                              const std::string& manifestName) {
    const ContentPlan& plan = content.plan;
    AssetCacheManifest manifest{assets::AssetVersion(content.version), plan.addressables};
    for (const BundlePlan& bundle : plan.bundles) {
        // The plan stays as it is; this copy of its record gets the hash and length, which are
        // known once the file is written.
        assets::BundleManifest& record = manifest.BundleManifests.emplace_back(bundle.record);
        packer.progress(fmt::format("[{}/{}] {}", manifest.BundleManifests.size(), plan.bundles.size(), record.Path));

        const fs::path file = cache / record.Path;
        WriteBundle(file, bundle.entries);
        // The salt and the path go into the hash along with the file, so the settings that a
        // package carries must hold the same salt.
        record.Hash = Utilities::GetAssetBundleHash(file.string(), record.Path, packer.bundleSalt);
        record.Length = static_cast<int64_t>(fs::file_size(file));
    }
    // Written after the loop, since it holds the hash and length of each bundle.
    base::WriteFileAtomically(cache / manifestName, manifest.ToJson());
    return manifest;
}

std::string Label(const assets::BundleManifest& bundle) {
    return bundle.Variant.empty() ? bundle.Name : bundle.Name + "." + bundle.Variant;
}

/// The bundles that only one of the two has, or that the two hold with other bytes.
std::vector<std::string> Differences(const AssetCacheManifest& published, const AssetCacheManifest& fresh) {
    // Keyed by name and variant, because variants of one bundle share the name. With a and b
    // published, and a changed a and a new c in the fresh one, the result is a, c, b.
    std::map<std::string, const assets::BundleManifest*> before;
    for (const assets::BundleManifest& bundle : published.BundleManifests) before[Label(bundle)] = &bundle;
    std::vector<std::string> differ;
    for (const assets::BundleManifest& bundle : fresh.BundleManifests) {
        const auto found = before.find(Label(bundle));
        if (found == before.end() || *found->second != bundle) differ.push_back(Label(bundle));
        if (found != before.end()) before.erase(found);
    }
    // Those matched were erased above, so what is left is missing from the fresh version.
    for (const auto& [label, bundle] : before) differ.push_back(label);
    return differ;
}

/// Removes a folder on every path out.
struct Scratch {
    ~Scratch() {
        // The error code keeps remove_all from throwing, which would end the program if another
        // exception were already on its way.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

}  // namespace

AssetCacheManifest Packer::WritePackage(const fs::path& package) const {
    const Content content = Plan(*this);
    const fs::path cache = package / "StreamingAssets" / kCache;
    // The cache folder is what marks a package. This must come before the first removal, or a
    // mistyped path could lose its files.
    if (fs::exists(package) && (fs::equivalent(package, source) || !(fs::is_empty(package) || fs::exists(cache))))
        throw base::Error("{}: it is neither empty nor a package", package.string());

    fs::remove_all(cache);
    fs::create_directories(cache);
    for (const std::string_view name : kCopiedAsTheyAre) {
        // Removed first, because copy fails on a file that exists, and because what has left the
        // source must leave the package.
        fs::remove_all(package / name);
        if (fs::exists(source / name)) fs::copy(source / name, package / name, fs::copy_options::recursive);
    }
    return WriteCache(*this, content, cache, Utilities::LocalManifestFileName());
}

AssetCacheManifest Packer::WriteServerTree(const fs::path& tree) const {
    const Content content = Plan(*this);
    const fs::path platform = tree / core::GlobalVariable::ClientVersion() / "Android";
    const fs::path cache = platform / kCache;
    const std::string manifestName = Utilities::ManifestFileName(content.version);
    // Staged whole first, so that a publish that fails on the way, as on a full disk, leaves the live version as it
    // was. The same folder lets a version that the tree holds be compared with it.
    const Scratch staging{tree / ".publishing"};
    // A run that was killed leaves its staging folder behind, since no destructor ran.
    fs::remove_all(staging.path);
    AssetCacheManifest manifest = WriteCache(*this, content, staging.path, manifestName);
    if (fs::exists(cache / manifestName)) {
        // Players who have a version keep it, so one that changed would split them between two games of one number.
        const AssetCacheManifest published = AssetCacheManifest::Deserialize(base::ReadFile(cache / manifestName));
        std::vector<std::string> differ = Differences(published, manifest);
        // The bundles can all agree while the manifest does not, as when a name in "addressables"
        // has changed.
        if (differ.empty() && published.ToJson() != manifest.ToJson()) differ.push_back("the names of the assets");
        if (!differ.empty()) {
            throw base::Error(
                "{}: version {} is published there with other bytes, in {}; a published version never "
                "changes: raise {}",
                tree.string(), content.version, fmt::join(differ, ", "),
                version.empty() ? (source / "version.txt").string() : "--content-version");
        }
    }
    for (const assets::BundleManifest& bundle : manifest.BundleManifests) {
        fs::create_directories((cache / bundle.Path).parent_path());
        // Staging lies inside the tree so that a rename can move the file: rename does not work
        // across file systems.
        fs::rename(staging.path / bundle.Path, cache / bundle.Path);
    }
    // The manifest follows its bundles, and its presence is what the test above takes as a
    // published version.
    fs::rename(staging.path / manifestName, cache / manifestName);
    base::WriteFileAtomically(platform / "version", content.version);
    return manifest;
}

}  // namespace adit::pack
