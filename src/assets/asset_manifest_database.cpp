/*
 * Holds copies of a manifest's records in two maps, assets by name and bundles by name and
 * variant, with the keys in lower case. Lookups lower the asked name the same way and answer with
 * pointers into the maps. WhyUnloadable() follows the dependencies through the bundle map alone,
 * without making a loader.
 */
#include "assets/asset_manifest_database.h"

#include <algorithm>
#include <functional>
#include <set>

#include <fmt/ranges.h>

#include "base/error.h"

namespace adit::assets {

using base::ToLower;

void AssetManifestDatabase::Refresh(const AssetCacheManifest& manifest) {
    Disable();
    Version = manifest.Version;
    for (const BundleManifest& bundle : manifest.BundleManifests) {
        // With equal variants, "Ui" and "ui" give the same key and are refused; one name with two
        // variants gives two records.
        if (!m_BundleManifests.try_emplace({ToLower(bundle.Name), ToLower(bundle.Variant)}, bundle).second)
            throw base::Error(R"(the manifest has the bundle "{}" with the variant "{}" twice)", bundle.Name,
                              bundle.Variant);
    }
    for (const AddressableManifest& asset : manifest.AddressableManifests) {
        if (!m_AddressableManifests.try_emplace(ToLower(asset.AddressableName), asset).second)
            throw base::Error("the manifest has the addressable name \"{}\" twice", asset.AddressableName);
    }
}

void AssetManifestDatabase::Disable() {
    Version = AssetVersion::INVALID();
    m_BundleManifests.clear();
    m_AddressableManifests.clear();
}

const AddressableManifest* AssetManifestDatabase::GetAddressableManifest(std::string_view name) const {
    const auto found = m_AddressableManifests.find(ToLower(name));
    return found == m_AddressableManifests.end() ? nullptr : &found->second;
}

std::vector<std::string_view> AssetManifestDatabase::Names(std::initializer_list<std::string_view> endings) const {
    // The views point into the records, so they end with the next Refresh() or Disable(). Endings
    // are compared with regard to case: ".wav" does not find "a.WAV".
    std::vector<std::string_view> names;
    for (const auto& entry : m_AddressableManifests) {
        const AddressableManifest& record = entry.second;
        if (std::ranges::any_of(endings, [&](std::string_view ending) { return record.Path.ends_with(ending); }))
            names.push_back(record.AddressableName);
    }
    return names;
}

const BundleManifest* AssetManifestDatabase::GetBundleManifest(std::string_view bundle,
                                                               std::string_view variant) const {
    const auto found = m_BundleManifests.find({ToLower(bundle), ToLower(variant)});
    return found == m_BundleManifests.end() ? nullptr : &found->second;
}

std::optional<std::string> AssetManifestDatabase::WhyUnloadable(std::string_view bundle) const {
    // As deep as the asset service makes loaders inside the ones that need them.
    constexpr size_t kMaxDepth = 128;
    const BundleManifest* record = GetBundleManifest(bundle, "");
    if (!record) return fmt::format("there is no bundle {} without a variant", bundle);

    // A loader that is asked for while it is being made fails, and the bundles that lead to it lack what they need.
    std::set<std::string> finished;
    std::vector<std::string> chain;
    std::optional<std::string> failure;
    const std::function<void(const BundleManifest&)> visit = [&](const BundleManifest& visited) {
        const std::string key = ToLower(visited.Name);
        // This check must come before the one of `finished`, which already has each bundle of the
        // chain and would hide a cycle. For a -> b -> c -> b the chain is a, b, c, and the text
        // reads "b -> c -> b".
        if (const auto first = std::find(chain.begin(), chain.end(), key); first != chain.end()) {
            failure =
                fmt::format("{} depends on itself: {} -> {}", visited.Name, fmt::join(first, chain.end(), " -> "), key);
            return;
        }
        // The chain holds the bundles above this one, so the 128th is still visited with 127 above
        // it, and the 129th fails.
        if (chain.size() >= kMaxDepth) {
            failure = fmt::format("{} lies more than {} bundles deep in its dependencies", visited.Name, kMaxDepth);
            return;
        }
        // A bundle shared by several others is walked once.
        if (!finished.insert(key).second) return;
        chain.push_back(key);
        for (const std::string& dependency : visited.Dependencies) {
            if (const BundleManifest* next = GetBundleManifest(dependency, "")) visit(*next);
            // The chain is left as it is, since nothing reads it once there is a failure.
            if (failure) return;
        }
        chain.pop_back();
    };
    visit(*record);
    return failure;
}

}  // namespace adit::assets
