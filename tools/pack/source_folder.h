#pragma once

#include <functional>
#include <vector>

#include "assets/asset_cache_manifest.h"
#include "base/encrypt_tool.h"
#include "pack/bundle_writer.h"

namespace adit::pack {

/// Takes one line about the work in hand.
using Progress = std::function<void(const std::string&)>;

struct BundlePlan {
    /// Without its hash and length.
    assets::BundleManifest record;
    BundleEntries entries;

    /// The file or folder to name when something is wrong with it.
    std::filesystem::path origin;

    /// The bundle.json of its folder, there or not, which names the bundles it needs. Empty for a bundle that the
    /// packer makes of other folders.
    std::filesystem::path document;

    /// Loaded by the launch and held while the game runs: the scripts, the config and the preloaded atlases.
    bool held = false;
};

struct ContentPlan {
    std::vector<BundlePlan> bundles;
    std::vector<assets::AddressableManifest> addressables;
};

/// Where a bundle's file lies in a cache folder.
std::string BundlePath(std::string_view name, std::string_view variant = {});

/// Reads and checks a source folder; `adit-pack --help` has its layout. Whatever is wrong is an error that names the
/// file.
ContentPlan ReadSourceFolder(const std::filesystem::path& folder, const base::EncryptTool& envelope,
                             const Progress& progress);

}  // namespace adit::pack
