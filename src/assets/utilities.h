#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace adit::assets {

/// An absolute address that has been parsed, in its normal form.
class Uri {
public:
    /// Throws when the text is malformed.
    explicit Uri(const std::string& text);

    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

/// The names, paths and hashes that the asset service, the hot update and the packer must agree on.
/// Any thread may use them.
struct Utilities {
    /// The name of a version's manifest on the content server.
    static std::string ManifestFileName(std::string_view versionText);

    /// The name of the manifest in a cache folder of the device.
    static std::string LocalManifestFileName();

    /// A file in a cache folder, with "/" as its only separator.
    static std::string CombinePath(std::string_view directory, std::string_view relative);

    /// Resolves a reference against an absolute address, as RFC 3986 has it. Throws when either is malformed.
    static std::string CombineUri(const std::string& baseUri, const std::string& relative);
    static std::string CombineUri(const Uri& baseUri, const std::string& relative) {
        return CombineUri(baseUri.Text(), relative);
    }

    /// Nothing for an absolute address that CombineUri takes as a base; else what is wrong with it.
    static std::optional<std::string> UriProblem(const std::string& uri);

    /// SHA-1 over the salt, the SHA-1 of the file and the path of its record, in hexadecimal. Empty when there is no
    /// such file, and when a stop is requested on the way. The salt is the setting `bundleSalt` unless one is given.
    static std::string GetAssetBundleHash(const std::string& realPath, std::string_view hashPath,
                                          const std::stop_token& stop = {});
    static std::string GetAssetBundleHash(const std::string& realPath, std::string_view hashPath, std::string_view salt,
                                          const std::stop_token& stop = {});

    /// SHA-1 of the file, in hexadecimal. Empty when there is no such file.
    static std::string GetHashFile(const std::string& path);

    /// Makes the file's folder if needed, and answers the path.
    static std::string SafePath(std::string path);

    static bool HasNonASCIIChars(std::string_view text);
};

}  // namespace adit::assets
