#include "api/exports.h"
#include "api/patterns.h"
#include "assets/asset_scheduler.h"
#include "assets/files/casual_file.h"
#include "assets/scene_scheduler.h"
#include "engine/asset_bundle.h"

namespace adit::api {
namespace {

using namespace assets;

void ExportVersion() {
    lua::Scope()
        .Class<AssetVersion>("AssetVersion")
        .Constructor<std::string>()
        .Constant("DEVELOP_TAG", AssetVersion::DEVELOP_TAG)
        .Constant("INVALID_TAG", AssetVersion::INVALID_TAG)
        .Constant("DEVELOP_STRING", AssetVersion::DEVELOP_STRING)
        .Constant("INVALID_STRING", AssetVersion::INVALID_STRING)
        .StaticProperty<&AssetVersion::DEVELOP>("DEVELOP")
        .StaticProperty<&AssetVersion::INVALID>("INVALID")
        .ReadOnlyField<&AssetVersion::Value>("Value")
        .ReadOnlyField<&AssetVersion::Valid>("Valid")
        .ReadOnlyField<&AssetVersion::VersionNumber>("VersionNumber")
        .ReadOnlyField<&AssetVersion::MajorVersionNumber>("MajorVersionNumber")
        .ReadOnlyField<&AssetVersion::MediumVersionNumber>("MediumVersionNumber")
        .ReadOnlyField<&AssetVersion::MinorVersionNumber>("MinorVersionNumber")
        .ReadOnlyField<&AssetVersion::VersionTag>("VersionTag")
        .Property<&AssetVersion::VersionString>("VersionString")
        .Method<&AssetVersion::SetVersion>("SetVersion")
        .Method<&AssetVersion::ToString>("ToString")
        .Operator("__tostring", [](const AssetVersion& version) { return version.Value; });
}

void ExportHandles() {
    lua::Scope("Engine")
        .Class<engine::AssetBundle, engine::Object>("AssetBundle")
        .Property<&engine::AssetBundle::IsStreamedSceneBundle>("isStreamedSceneBundle")
        .Method<&engine::AssetBundle::AssetNames>("GetAssetNames")
        .Method<&engine::AssetBundle::Contains>("Contains")
        .Method("Load", [](engine::AssetBundle& bundle, std::string_view path) { return bundle.Load(path); });

    lua::Scope::Unpublished<AssetHandle>("AssetHandle")
        .Property<&AssetHandle::KeepWaiting>("keepWaiting")
        .Property<&AssetHandle::Name>("Name")
        .Property<&AssetHandle::Path>("Path")
        .Property<&AssetHandle::Variant>("Variant")
        .Property<&AssetHandle::Asset>("Asset")
        .Property("State", [](AssetHandle& handle) { return static_cast<int32_t>(handle.State()); })
        .Property<&AssetHandle::IsCompleted>("IsCompleted")
        .Property<&AssetHandle::IsFaulted>("IsFaulted")
        .Property<&AssetHandle::IsDisposed>("IsDisposed");
}

void ExportAssetScheduler() {
    lua::Scope::Unpublished<AssetManifestDatabase>("AssetManifestDatabase");
    SchedulerClass<AssetScheduler>("AssetScheduler")
        .Constant("REFERENCE_COUNT_ERROR_COUNT", AssetScheduler::REFERENCE_COUNT_ERROR_COUNT)
        .Method<&AssetScheduler::GarbageCollection>("GarbageCollection")
        .Property("ManifestDatabase",
                  [](AssetScheduler& self) -> AssetManifestDatabase& { return self.ManifestDatabase; })
        .ReadOnlyField<&AssetScheduler::Active>("Active")
        .Property<&AssetScheduler::BuildInVersion>("BuildInVersion")
        .Property<&AssetScheduler::CurrentVersion>("CurrentVersion")
        .Field<&AssetScheduler::AssetsDirty>("AssetsDirty");

    lua::Scope("Scheduler.AssetScheduler")
        .Class<AssetTerminal>("AssetTerminal")
        .Constructor<>()
        .Constructor<int32_t, uint16_t>()
        .ReadOnlyField<&AssetTerminal::ReceptionIdentifier>("ReceptionIdentifier")
        .ReadOnlyField<&AssetTerminal::ReceptionSequence>("ReceptionSequence")
        .Property<&AssetTerminal::Active>("Active")
        .Method<&AssetTerminal::Heartbeat>("Heartbeat")
        .Method<&AssetTerminal::Close>("Close")
        .Method<&AssetTerminal::RequestAssetSync<engine::SceneObject>>("RequestAssetSync")
        .Method("RequestAssetAsync",
                [](AssetTerminal& self, std::string_view name, std::optional<std::string_view> variant,
                   const std::optional<AssetCallback>& callback) {
                    return self.RequestAssetAsync(name, variant.value_or(""), callback.value_or(nullptr));
                })
        .Method("ReleaseAsset", [](AssetTerminal& self, const AssetHandlePtr& handle) { self.ReleaseAsset(handle); })
        .Method("ReleaseAsset", [](AssetTerminal& self, std::string_view name) { self.ReleaseAsset(name); });
}

void ExportSceneScheduler() {
    using Events = SceneScheduler::SceneEvents;
    SchedulerClass<SceneScheduler>("SceneScheduler")
        .Method<&SceneScheduler::LoadScene>("LoadScene")
        .Method<&SceneScheduler::UnloadScene>("UnloadScene")
        .StaticField<&Events::SceneBeforeLoading>("SceneBeforeLoading")
        .StaticField<&Events::SceneAfterLoaded>("SceneAfterLoaded")
        .StaticField<&Events::SceneBeforeUnloading>("SceneBeforeUnloading")
        .StaticField<&Events::SceneAfterUnloaded>("SceneAfterUnloaded")
        .StaticField<&Events::SceneStateChanged>("SceneStateChanged");
}

void ExportFiles() {
    lua::Scope("Vuvoro.IO")
        .Class<Casual_File>("Casual_File")
        .Constructor<>()
        .Static("CreateDirectory",
                [](const std::optional<std::string>& path) { Casual_File::CreateDirectory(path.value_or("")); })
        .Static<&Casual_File::DeleteDirectory>("DeleteDirectory")
        .Static<&Casual_File::ExistsDirectory>("ExistsDirectory")
        .Static<&Casual_File::Exists>("Exists")
        .Static<&Casual_File::Delete>("Delete")
        .Static<&Casual_File::ReadAllBytes>("ReadAllBytes")
        .Static<&Casual_File::WriteAllBytes>("WriteAllBytes")
        .Static<&Casual_File::ReadAllText>("ReadAllText")
        .Static<&Casual_File::WriteAllText>("WriteAllText")
        .Static<&Casual_File::WriteWithLine>("WriteWithLine")
        .Static<&Casual_File::ReadWithLine>("ReadWithLine");
}

}  // namespace

void ExportAssets() {
    ExportVersion();
    ExportHandles();
    ExportAssetScheduler();
    ExportSceneScheduler();
    ExportFiles();
}

}  // namespace adit::api
