#pragma once

#include "assets/asset_cache_manifest.h"
#include "support/test_engine.h"

namespace adit::test {

/// The files of a source folder, by their path in it. `adit-pack --help` has the layout; in short:
///
///     {"scripts/Game.lua", "Game = {}"},
///     {"config/main/Translate.json", R"([{"id": "ok", "transEn": "OK"}])"},
///     {"bundles/ui/shop/Shop_uipkg.template.json", "{...}"},    // requested as "Shop_uipkg"
///     {"bundles/ui/shop/bundle.json", R"({"dependencies": ["bundles/ui/common"]})"},
using Sources = std::map<std::string, std::string>;

/// `content` with the packed sources among its package's files. Even with no sources there is all that a launch loads.
Content Packed(const Sources& sources, Content content = {}, const std::string& version = "1.0.0");

/// Publishes the sources in a content server's tree, with the scripts enciphered under the key.
assets::AssetCacheManifest Publish(const std::filesystem::path& tree, const Sources& sources,
                                   const std::string& version, const std::string& scriptKey = TestEngine::kScriptKey);

/// The path of the built-in manifest in a package, and that of a built-in bundle.
std::string BuiltInManifestPath();
std::string BuiltInBundlePath(std::string_view name, std::string_view variant = {});

/// A TestEngine in which the asset service, the config and the scene service have launched, and no script runs.
/// The default config variant is "main".
class TestAssets : public TestEngine {
public:
    explicit TestAssets(const Content& content);

    /// One pass of the launch over those members: recovery, then launching.
    void Relaunch();

    /// Runs a step routine to its end.
    void Run(engine::Routine routine);

private:
    engine::Handle<engine::SceneObject> m_Object;
};

}  // namespace adit::test
