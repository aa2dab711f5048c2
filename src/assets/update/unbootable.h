#pragma once

#include <optional>
#include <string>

namespace adit::assets {

/// An installed version whose scripts could not load or boot. No launch boots it again, and the update does not fetch
/// it again until the server offers another version. One is kept at a time, beside the cache folder, whose installs
/// remove what their manifests do not name.
struct Unbootable {
    std::string version;

    /// The error that the boot ended with, first line only.
    std::string reason;

    /// Nothing when there is none, or when it cannot be read, which is logged.
    static std::optional<Unbootable> Read(const std::string& cacheDirectory);

    /// Throws, naming the file, when it cannot be written.
    void Write(const std::string& cacheDirectory) const;
};

}  // namespace adit::assets
