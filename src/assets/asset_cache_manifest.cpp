#include "assets/asset_cache_manifest.h"

#include "assets/update/bundle_cache.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"

namespace adit::assets {
namespace {

using base::JsonQuote;
using base::JsonValue;

std::string TextOf(const JsonValue& record, std::string_view key) {
    const auto member = record.Find(key);
    return member ? member->Text() : "";
}

std::vector<JsonValue> ItemsOf(const JsonValue& record, std::string_view key) {
    const auto member = record.Find(key);
    return member ? member->Items() : std::vector<JsonValue>();
}

BundleManifest ReadBundle(const JsonValue& json) {
    BundleManifest bundle{TextOf(json, "Name"), TextOf(json, "Variant"), TextOf(json, "Path"), TextOf(json, "Hash")};
    if (!base::StaysInside(bundle.Path)) json.Fail("its \"Path\" is not below the cache folder");
    if (BundleCache::IsOwnName(bundle.Path)) json.Fail("its \"Path\" names a file that the cache keeps for itself");
    if (const auto length = json.Find("Length")) bundle.Length = length->Int<int64_t>();
    for (const JsonValue& name : ItemsOf(json, "Dependencies")) bundle.Dependencies.push_back(name.Text());
    return bundle;
}

template <class Item, class Write>
std::string ArrayJson(const std::vector<Item>& items, Write write) {
    std::string json;
    for (const Item& item : items) json += (json.empty() ? "" : ",") + write(item);
    return '[' + json + ']';
}

std::string AddressableJson(const AddressableManifest& asset) {
    return fmt::format(R"({{"AddressableName":{},"Path":{},"BundleName":{}}})", JsonQuote(asset.AddressableName),
                       JsonQuote(asset.Path), JsonQuote(asset.BundleName));
}

std::string BundleJson(const BundleManifest& bundle) {
    return fmt::format(R"({{"Name":{},"Variant":{},"Path":{},"Hash":{},"Length":{},"Dependencies":{}}})",
                       JsonQuote(bundle.Name), JsonQuote(bundle.Variant), JsonQuote(bundle.Path),
                       JsonQuote(bundle.Hash), bundle.Length, ArrayJson(bundle.Dependencies, JsonQuote));
}

}  // namespace

AssetCacheManifest AssetCacheManifest::Deserialize(std::string_view json) {
    const JsonValue document = JsonValue::Parse(json, "cache manifest");
    AssetCacheManifest manifest{AssetVersion(document["Version"]["Value"].Text())};
    for (const JsonValue& asset : ItemsOf(document, "AddressableManifests")) {
        manifest.AddressableManifests.push_back(
            {TextOf(asset, "AddressableName"), TextOf(asset, "Path"), TextOf(asset, "BundleName")});
    }
    for (const JsonValue& bundle : ItemsOf(document, "BundleManifests"))
        manifest.BundleManifests.push_back(ReadBundle(bundle));
    return manifest;
}

std::string AssetCacheManifest::ToJson() const {
    return fmt::format(R"({{"Version":{{"Value":{}}},"AddressableManifests":{},"BundleManifests":{}}})",
                       JsonQuote(Version.Value), ArrayJson(AddressableManifests, AddressableJson),
                       ArrayJson(BundleManifests, BundleJson));
}

bool AssetCacheManifest::Serialize(const std::string& path) const {
    return base::Guarded([&] { base::WriteFileAtomically(path, ToJson()); });
}

}  // namespace adit::assets
