#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adit::assets {

/// A content version: three numbers from 0 to 99 and an optional tag, as in "1.2.3" or "1.2.3.develop".
/// A malformed text is no error: it is logged, its bad numbers count as 99, and the version is not valid.
struct AssetVersion {
    static constexpr std::string_view DEVELOP_TAG = "develop";
    static constexpr std::string_view INVALID_TAG = "invalid";
    static constexpr std::string_view DEVELOP_STRING = "99.99.99.develop";
    static constexpr std::string_view INVALID_STRING = "0.0.0.invalid";
    static constexpr uint32_t VERSION_DIGIT_WIDTH = 100;
    static constexpr uint32_t SUB_VERSION_MAX = 99;

    static AssetVersion DEVELOP() { return AssetVersion(std::string(DEVELOP_STRING)); }
    static AssetVersion INVALID() { return AssetVersion(std::string(INVALID_STRING)); }

    AssetVersion() = default;
    explicit AssetVersion(std::string text) { SetVersion(std::move(text)); }

    /// A text without a tag leaves the tag as it was.
    void SetVersion(std::string text);

    const std::string& VersionString() const { return Value; }
    const std::string& ToString() const { return Value; }

    std::string Value;
    bool Valid = false;
    uint32_t VersionNumber = 0;
    uint32_t MajorVersionNumber = 0;
    uint32_t MediumVersionNumber = 0;
    uint32_t MinorVersionNumber = 0;
    std::optional<std::string> VersionTag;
};

}  // namespace adit::assets
