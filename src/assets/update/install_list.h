#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/asset_cache_manifest.h"

namespace adit::assets {

/// What the launch that finds a begun install must do. Its paths are relative to the data folder, so that the folder
/// may move, and its text carries its own check, so that a list that the disk has damaged since is not taken for a
/// shorter one.
struct InstallList {
    /// From the staged file to the installed one, with the record that the installed one must then match.
    struct Move {
        std::string from;
        std::string to;
        /// A list of an earlier build has none.
        std::optional<BundleManifest> bundle;
    };

    std::string manifest;
    std::vector<Move> moves;

    /// The files of those that the package holds now.
    std::vector<std::string> removed;

    /// The paths of the cache that the manifest names; all others go.
    std::vector<std::string> kept;

    std::string ToText() const;

    /// Nothing when the text fails its check, or holds no list.
    static std::optional<InstallList> Parse(std::string_view text);
};

}  // namespace adit::assets
