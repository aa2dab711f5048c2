#include "assets/utilities.h"

#include <algorithm>

#include "assets/asset_manifest_database.h"
#include "assets/files/file_utils.h"
#include "base/digest.h"
#include "core/settings.h"

namespace adit::assets {
namespace {

using base::Digest;

base::Bytes Sha1OfFile(const std::string& path) {
    return Digest(Digest::Kind::Sha1).AddFile(path).Finish();
}

}  // namespace

std::string Utilities::ManifestFileName(std::string_view versionText) {
    return base::Md5Hex(versionText) + ".abb";
}

std::string Utilities::LocalManifestFileName() {
    return ManifestFileName(AssetManifestDatabase::CACHE_DATABASE);
}

std::string Utilities::CombinePath(std::string_view directory, std::string_view relative) {
    return base::ReplaceAll((std::filesystem::path(directory) / relative).string(), "\\", "/");
}

std::string Utilities::GetAssetBundleHash(const std::string& realPath, std::string_view hashPath) {
    return GetAssetBundleHash(realPath, hashPath, core::Settings().Text("bundleSalt"));
}

std::string Utilities::GetAssetBundleHash(const std::string& realPath, std::string_view hashPath,
                                          std::string_view salt) {
    if (!FileUtils::FileExists(realPath)) return "";
    return base::ToHex(Digest(Digest::Kind::Sha1).Add(salt).Add(Sha1OfFile(realPath)).Add(hashPath).Finish());
}

std::string Utilities::GetHashFile(const std::string& path) {
    return FileUtils::FileExists(path) ? base::ToHex(Sha1OfFile(path)) : "";
}

std::string Utilities::SafePath(std::string path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    return path;
}

bool Utilities::HasNonASCIIChars(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace adit::assets
