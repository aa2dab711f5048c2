#include "assets/asset_manifest_database.h"

#include <algorithm>

#include "base/error.h"

namespace adit::assets {

using base::ToLower;

void AssetManifestDatabase::Refresh(const AssetCacheManifest& manifest) {
    Disable();
    Version = manifest.Version;
    for (const BundleManifest& bundle : manifest.BundleManifests) {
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

}  // namespace adit::assets
