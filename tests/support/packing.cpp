/*
 * Turns sources held in memory into packed files, and brings up an engine whose asset services
 * have launched. Packed() and Publish() both write the sources to a temporary folder and run the
 * packer over it, one into a package that is read back into memory, the other into a server's
 * tree. TestAssets puts the schedulers on one object and drives their launch routines to the end,
 * one after another.
 */
#include "support/packing.h"

#include "assets/asset_scheduler_bundle.h"
#include "assets/config/config_scheduler.h"
#include "assets/scene_scheduler.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "core/build_switches.h"
#include "core/global_variable.h"
#include "core/runtime_scheduler.h"
#include "pack/packer.h"

namespace adit::test {
namespace {

// Ends in a slash, since the names are appended to it as plain text.
constexpr std::string_view kBuiltInCache = "StreamingAssets/cache/";

// Fills the folder before the packer is made. The packer reads from it later, so the caller must
// keep the folder until the packing is done.
pack::Packer PackerFor(const TempFolder& folder, const Sources& sources, const std::string& version,
                       const std::string& scriptKey = TestEngine::kScriptKey) {
    for (const auto& [path, bytes] : sources) folder.Write(path, bytes);
    return {folder.Path(), version, scriptKey, TestEngine::kBundleSalt};
}

// Files the concrete component under its base type, the type by which Relaunch() asks for it.
template <class Base, class Concrete>
void AddScheduler(engine::SceneObject& object) {
    core::InstanceSlot<Base>() = object.AddComponent<Concrete>();
}

}  // namespace

// Packed files replace those of the same path in `content`, and the others stay. Paths are kept
// relative to the package, so /tmp/p/a/b becomes a/b.
Content Packed(const Sources& sources, Content content, const std::string& version) {
    const TempFolder source;
    const TempFolder package;
    PackerFor(source, sources, version).WritePackage(package.Path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(package.Path()))
        if (entry.is_regular_file())
            content.files[entry.path().lexically_relative(package.Path()).string()] = base::ReadFile(entry.path());
    return content;
}

// Removing a manifest that is not there is no error, so a first publication takes the same way as
// a repeated one.
assets::AssetCacheManifest Publish(const std::filesystem::path& tree, const Sources& sources,
                                   const std::string& version, const std::string& scriptKey) {
    // A test's server may serve other bytes under a version it served before, as no publisher that uses adit-pack can.
    std::filesystem::remove(tree / core::GlobalVariable::ClientVersion() / "Android/cache" /
                            assets::Utilities::ManifestFileName(version));
    const TempFolder source;
    return PackerFor(source, sources, version, scriptKey).WriteServerTree(tree);
}

std::string BuiltInManifestPath() {
    return std::string(kBuiltInCache) + assets::Utilities::LocalManifestFileName();
}

std::string BuiltInBundlePath(std::string_view name, std::string_view variant) {
    return std::string(kBuiltInCache) + pack::BundlePath(name, variant);
}

TestAssets::TestAssets(const Content& content)
    : TestEngine(content), m_Object(engine::SceneObject::Create("Services")) {
    // Set before Relaunch(), so that the config already finds it when it launches.
    core::BuildSwitches::Instance().m_DefaultConfigVariant = "main";
    m_Object->KeepAcrossScenes();
    AddScheduler<assets::SceneScheduler, assets::SceneSchedulerBundle>(*m_Object);
    AddScheduler<core::RuntimeScheduler, core::RuntimeSchedulerAndroid>(*m_Object);
    AddScheduler<assets::AssetScheduler, assets::AssetSchedulerBundleAndroid>(*m_Object);
    AddScheduler<assets::ConfigScheduler, assets::ConfigSchedulerBundle>(*m_Object);
    // Comes last, because it needs the schedulers in their slots.
    Relaunch();
}

// The order matters: both recoveries end before anything launches, and the config launches last,
// after the asset service. LaunchEnd() closes what LaunchBegin() opened, once all routines are
// through.
void TestAssets::Relaunch() {
    assets::AssetScheduler& service = assets::AssetScheduler::Instance();
    assets::ConfigScheduler& config = assets::ConfigScheduler::Instance();
    service.LaunchBegin();
    Run(config.Recovery());
    Run(service.Recovery());
    Run(core::RuntimeScheduler::Instance().Launching());
    Run(service.Launching());
    Run(config.Launching());
    config.LaunchEnd();
}

// The routine runs on m_Object, and the engine is stepped until its handle says that it has
// stopped, so the next step of a launch never overlaps this one.
void TestAssets::Run(engine::Routine routine) {
    const engine::RoutineHandle running = m_Object->GetTransform().StartRoutine(std::move(routine));
    RunUntil([&] { return !running.IsRunning(); });
}

}  // namespace adit::test
