#include "support/update_rig.h"

#include <fstream>
#include <random>

#include "assets/utilities.h"
#include "base/file.h"
#include "core/global_variable.h"
#include "support/packing.h"
#include "support/process.h"
#include "support/test_game.h"

namespace adit::test {
namespace {

using assets::Utilities;

constexpr const char* kScript = R"lua(
local boot = Game.Boot
function Game.Boot() print("booted " .. edition) boot() end
function Game.OnEntered() print("entered " .. edition) entered = true end
function Game.OnQuestion(asked)
  print("asked " .. asked.Table:Get("step") .. ": " .. asked.Table:Get("error"))
  question = asked
  if Game.Decide then Game.Decide(asked.Table:Get("step")) end
end
function Answer(key)
  local asked = question
  question = nil
  if key then asked.Table:Set(key, "true") end
  asked:Response()
end
)lua";

void WriteRandomFile(const std::filesystem::path& path, size_t size, const std::string& seed) {
    create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    std::mt19937_64 random(std::hash<std::string>()(seed));
    std::array<uint64_t, 1024> piece{};
    for (size_t written = 0; written < size; written += sizeof piece) {
        for (uint64_t& word : piece) word = random();
        file.write(reinterpret_cast<const char*>(piece.data()),
                   static_cast<std::streamsize>(std::min(sizeof piece, size - written)));
    }
}

std::string SaltedHash(const std::filesystem::path& file, const assets::BundleManifest& bundle) {
    return Utilities::GetAssetBundleHash(file, bundle.Path, TestEngine::kBundleSalt);
}

}  // namespace

const std::string kUnattended = R"lua(
local seen = {}
function Game.Decide(step)
  if seen[step] then print("gave up") return Engine.Application.Quit() end
  seen[step] = true
  Answer("sure")
end
)lua";

UpdateRig::UpdateRig(std::string script, Sources extra) : m_Script(std::move(script)), m_Extra(std::move(extra)) {
    m_Package = WithLaunchDefaults(
        Packed(SourcesOf("1.0.0"),
               {.settings = server.Settings(), .build = engine::BuildKind::Release, .dataFolder = m_Folder / "data"}));
    m_Package.files["scenes/Main.scene.json"] = R"({"objects": [{"name": "AppMain", "components": [
        {"type": "AppMain", "m_DefaultConfigVariant": "main", "m_FrameRateUpperLimit": 500,
         "m_DriveSessions": true}]}]})";
    m_Package.files["settings.json"] =
        fmt::format(R"({{"updateUrl": "{}", "selectServerUrl": "{}", "scriptKey": "{}", "bundleSalt": "{}"}})",
                    m_Package.settings["updateUrl"], m_Package.settings["selectServerUrl"], TestEngine::kScriptKey,
                    TestEngine::kBundleSalt);
    for (const auto& [path, bytes] : m_Package.files) m_Folder.Write("package/" + path, bytes);
    Publish({"1.0.0"});
}

Sources UpdateRig::SourcesOf(const std::string& edition) const {
    Sources sources = WithLaunchSources(
        {{"scripts/Game.lua", fmt::format("edition = '{}'{}{}{}", edition, DefaultGameScript(), kScript, m_Script)}});
    for (const char* variant : {"main", "other"}) sources[fmt::format("config/{}/Variant.lua", variant)] = "return 1";
    sources.insert(m_Extra.begin(), m_Extra.end());
    return sources;
}

assets::AssetCacheManifest UpdateRig::Publish(const Release& release) {
    const std::string& edition = release.edition.empty() ? release.version : release.edition;
    assets::AssetCacheManifest manifest = test::Publish(server.Tree().Path(), SourcesOf(edition), release.version);
    for (int index = 0; index < release.fillers; ++index) {
        const std::string name = fmt::format("bundles/filler/{}", index);
        assets::BundleManifest filler{.Name = name, .Path = name, .Length = static_cast<int64_t>(release.fillerSize)};
        WriteRandomFile(Served(name), release.fillerSize, name + edition);
        filler.Hash = SaltedHash(Served(name), filler);
        manifest.BundleManifests.push_back(filler);
    }
    PublishManifest(release.version, manifest.ToJson());
    return manifest;
}

void UpdateRig::PublishManifest(const std::string& version, std::string_view json) const {
    server.Tree().Write(Served(Utilities::ManifestFileName(version)), json);
}

std::vector<std::string> UpdateRig::Command() const {
    return {ProgramPath("adit"), m_Folder / "package", "--data", Data(), "--headless"};
}

std::filesystem::path UpdateRig::Served(std::string_view path) const {
    return server.Tree() / core::GlobalVariable::ClientVersion() / "Android/cache" / path;
}

std::string UpdateRig::PersistedVersion() const {
    const std::filesystem::path file = Persisted(Utilities::LocalManifestFileName());
    return is_regular_file(file) ? assets::AssetCacheManifest::Deserialize(base::ReadFile(file)).Version.Value : "";
}

bool UpdateRig::HasPersisted(const assets::BundleManifest& bundle) const {
    return SaltedHash(Persisted(bundle.Path), bundle) == bundle.Hash;
}

}  // namespace adit::test
