/*
 * Names files, joins paths and addresses, and hashes content, with no state kept between calls.
 * File hashes stream through Sha1OfFile, whose private exception ends a read that a stop token
 * cancels. Address functions leave the parsing to libcurl, so Uri, CombineUri and UriProblem judge
 * a base address by the same rules.
 */
#include "assets/utilities.h"

#include <algorithm>

#include <curl/curl.h>

#include "assets/asset_manifest_database.h"
#include "assets/files/file_utils.h"
#include "base/digest.h"
#include "base/error.h"
#include "base/file.h"
#include "core/settings.h"

namespace adit::assets {
namespace {

using base::Digest;

// Leaves the read callback early on a stop. GetHashFile passes no token, so it cannot meet this.
struct Stopped {};

using UrlHandle = std::unique_ptr<CURLU, void (*)(CURLU*)>;

base::Bytes Sha1OfFile(const std::string& path, const std::stop_token& stop = {}) {
    Digest digest(Digest::Kind::Sha1);
    base::ReadFileInPieces(path, [&](base::BytesView piece) {
        if (stop.stop_requested()) throw Stopped();
        digest.Add(piece);
    });
    return digest.Finish();
}

}  // namespace

Uri::Uri(const std::string& text) : m_Text(Utilities::CombineUri(text, "")) {}

std::string Utilities::ManifestFileName(std::string_view versionText) {
    return base::Md5Hex(versionText) + ".abb";
}

std::string Utilities::LocalManifestFileName() {
    return ManifestFileName(AssetManifestDatabase::CACHE_DATABASE);
}

std::string Utilities::CombinePath(std::string_view directory, std::string_view relative) {
    return base::ReplaceAll((std::filesystem::path(directory) / relative).string(), "\\", "/");
}

std::string Utilities::CombineUri(const std::string& baseUri, const std::string& relative) {
    const UrlHandle url(curl_url(), curl_url_cleanup);
    // Setting an address where there is one already resolves it against that.
    CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, baseUri.c_str(), 0);
    // An empty reference leaves the base alone, which is how Uri gets its normal form. A base path
    // /a/b with the reference c gives /a/c, and /a/b/ gives /a/b/c.
    if (!code && !relative.empty()) code = curl_url_set(url.get(), CURLUPART_URL, relative.c_str(), 0);
    char* text = nullptr;
    if (!code) code = curl_url_get(url.get(), CURLUPART_URL, &text, 0);
    if (code) throw base::Error(R"(cannot resolve "{}" against "{}": {})", relative, baseUri, curl_url_strerror(code));
    // curl allocated the text, so curl_free releases it once the returned string has been copied.
    return std::unique_ptr<char, void (*)(void*)>(text, curl_free).get();
}

std::optional<std::string> Utilities::UriProblem(const std::string& uri) {
    const UrlHandle url(curl_url(), curl_url_cleanup);
    const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, uri.c_str(), 0);
    return code ? std::optional<std::string>(curl_url_strerror(code)) : std::nullopt;
}

std::string Utilities::GetAssetBundleHash(const std::string& realPath, std::string_view hashPath,
                                          const std::stop_token& stop) {
    return GetAssetBundleHash(realPath, hashPath, core::Settings().Text("bundleSalt"), stop);
}

std::string Utilities::GetAssetBundleHash(const std::string& realPath, std::string_view hashPath, std::string_view salt,
                                          const std::stop_token& stop) {
    if (!FileUtils::FileExists(realPath)) return "";
    try {
        // The file's digest goes in as raw bytes, not as hexadecimal, and the order of salt, file
        // and path is part of the result. Equal files under different record paths hash
        // differently.
        return base::ToHex(Digest(Digest::Kind::Sha1).Add(salt).Add(Sha1OfFile(realPath, stop)).Add(hashPath).Finish());
    } catch (const Stopped&) {
        return "";
    }
}

std::string Utilities::GetHashFile(const std::string& path) {
    return FileUtils::FileExists(path) ? base::ToHex(Sha1OfFile(path)) : "";
}

std::string Utilities::SafePath(std::string path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create, and a folder that exists already is no error.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    return path;
}

bool Utilities::HasNonASCIIChars(std::string_view text) {
    // Where char is signed, these bytes are negative and would fail the comparison without the
    // cast.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace adit::assets
