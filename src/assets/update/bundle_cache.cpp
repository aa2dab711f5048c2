/*
 * Answers whether bundle files in the cache folder and in an update's temporary folder can be
 * used, and removes those that cannot. The checks go from cheap to dear: size, then hash, then
 * opening the file and reading its entries. BeginCollecting readies a file for a download, Collect
 * verifies what came, and RemoveIfUnusable tries its content. A BundleCache holds two folder names
 * and no other state, so a worker can be given its own copy.
 */
#include "assets/update/bundle_cache.h"

#include <algorithm>
#include <set>
#include <tuple>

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

bool IsScriptBundle(const BundleManifest& bundle) {
    return base::ToLower(bundle.Name).starts_with("bundles/lua/");
}

using base::Exists;
using base::IsFolder;

}  // namespace

// Goes down one path part at a time so that a link in the middle is noticed before anything below
// it is touched. For "a\b\c" it requires top/a and top/a/b to be real folders, then removes
// top/a/b/c, be it a file or a folder with content.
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

// The size is compared first, so a file of the wrong length costs no reading. With Length 500 a
// file of 499 bytes fails at once; with Length 0 the hash alone decides.
bool BundleCache::IsWhole(const std::string& file, const BundleManifest& bundle, const std::stop_token& stop) {
    std::error_code missing;
    const uintmax_t size = fs::file_size(file, missing);
    // An empty hash is what a missing file has, and a length of 0 or less is no length at all.
    return !missing && !bundle.Hash.empty() && (bundle.Length <= 0 || size == static_cast<uintmax_t>(bundle.Length)) &&
           Utilities::GetAssetBundleHash(file, bundle.Path, stop) == bundle.Hash;
}

BundleCache::Holding BundleCache::Find(const BundleManifest& bundle, const std::stop_token& stop) const {
    if (IsWhole(PathOf(bundle.Path), bundle, stop)) return Holding::Installed;
    if (IsWhole(CollectedPathOf(bundle.Path), bundle, stop)) return Holding::Collected;
    return Holding::Nowhere;
}

std::string BundleCache::BeginCollecting(const BundleManifest& bundle) const {
    std::string file = CollectedPathOf(bundle.Path);
    std::error_code absent;
    const uintmax_t received = fs::file_size(file, absent);
    // With Length 1000, a file of 400 bytes stays to be continued, and one of 1000 or 1200 goes.
    // Without a known length the file is kept, whatever its size.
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
    // A stop makes IsWhole answer false for a file that may well be right, so then it is left for
    // a later run.
    if (!stop.stop_requested()) fs::remove(file, ignored);
    return false;
}

std::optional<std::string> BundleCache::RemoveIfUnusable(const BundleManifest& bundle) const {
    const std::string file = CollectedPathOf(bundle.Path);
    std::optional<std::string> reason;
    try {
        // The bundle is closed when the try block ends, before the removal below, since some
        // systems refuse to delete an open file.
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
                // The plain text is dropped; what matters is whether deciphering throws.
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
        // Opened for what it may throw: the handlers below turn damage into an answer and let
        // other trouble pass.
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

std::string BundleCache::PathOf(std::string_view relative) const {
    return Utilities::CombinePath(m_Directory, relative);
}

// Normalised, so that "a/./b" and "a/b" give one string; BundleDownload compares these paths to
// tell whether a file is in use.
std::string BundleCache::CollectedPathOf(std::string_view relative) const {
    return fs::path(Utilities::CombinePath(m_TemporaryDirectory, relative)).lexically_normal();
}

bool BundleCache::IsOwnName(std::string_view path) {
    // Case, backslashes and detours are evened out first, so "UI\Menu.Writing" is caught, and so
    // is "x/../" before the manifest's name.
    const fs::path normal = fs::path(base::ReplaceAll(base::ToLower(path), "\\", "/")).lexically_normal();
    if (normal.empty()) return false;
    if (normal.begin()->string().starts_with(base::ToLower(Utilities::LocalManifestFileName()))) return true;
    return std::any_of(normal.begin(), normal.end(),
                       [](const fs::path& part) { return part.string().ends_with(".writing"); });
}

BundleOrigins::BundleOrigins(const AssetCacheManifest& manifest, const AssetCacheManifest& builtIn) {
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> inPackage;
    for (const BundleManifest& bundle : builtIn.BundleManifests)
        inPackage.emplace(bundle.Name, bundle.Variant, bundle.Hash);

    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const BundleManifest& bundle : manifest.BundleManifests) {
        // The hash is left out of this key: two records of one name and variant clash even when
        // their hashes differ.
        if (!seen.emplace(bundle.Name, bundle.Variant).second)
            throw base::Error(R"(the manifest has the bundle "{}.{}" twice)", bundle.Name, bundle.Variant);
        (inPackage.contains({bundle.Name, bundle.Variant, bundle.Hash}) ? packaged : updated).push_back(bundle);
    }
}

}  // namespace adit::assets
