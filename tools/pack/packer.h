#pragma once

#include "pack/source_folder.h"

namespace adit::pack {

/// Turns a source folder into content. The same input always gives the same bytes, so an unchanged bundle is never
/// downloaded again. The whole source is checked before anything is written.
struct Packer {
    /// Writes a package, or replaces the content of one. A folder that holds anything else is refused.
    assets::AssetCacheManifest WritePackage(const std::filesystem::path& package) const;

    /// Publishes the version in the tree that a content server serves. Its files are written whole in a folder of
    /// the tree's own before any is moved into place, and the version text changes last, so a client never hears of a
    /// version whose files are not there, and a publish that fails leaves the live version as it was. A version that
    /// the tree holds is refused, before anything there changes, unless it comes with the same bytes.
    assets::AssetCacheManifest WriteServerTree(const std::filesystem::path& tree) const;

    std::filesystem::path source;

    /// Empty for the one in SOURCE/version.txt.
    std::string version;
    std::string scriptKey;
    std::string bundleSalt;
    Progress progress = [](const std::string&) {};

    /// Looks further into what has been read, before anything is written; it throws for what is wrong.
    std::function<void(const ContentPlan&)> inspect = [](const ContentPlan&) {};
};

}  // namespace adit::pack
