#include "assets/asset_scheduler_bundle.h"

#include "assets/asset_loader_bundle.h"
#include "assets/asset_loader_object.h"
#include "assets/files/file_utils.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/log.h"
#include "core/build_switches.h"
#include "core/runtime_scheduler.h"
#include "engine/web_request.h"

namespace adit::assets {
namespace {

std::string BuiltInPath(std::string_view relative) {
    return Utilities::CombinePath(core::RuntimeScheduler::Instance().BuiltInCacheDirectory, relative);
}

std::string PersistedPath(std::string_view relative) {
    return Utilities::CombinePath(core::RuntimeScheduler::Instance().PersistentCacheDirectory, relative);
}

const AssetCacheManifest& Required(const ManifestPtr& manifest) {
    if (!manifest) throw base::Error("no cache manifest is loaded");
    return *manifest;
}

ManifestPtr ReadManifest(std::string_view json) {
    return std::make_shared<AssetCacheManifest>(AssetCacheManifest::Deserialize(json));
}

// A persisted bundle is preferred to a built-in one, so those of an outdated manifest would hide the newer ones. The
// manifest goes last: if the process dies on the way, the next launch finishes the job.
void DropPersisted(const AssetCacheManifest& outdated, const AssetCacheManifest& builtIn) {
    for (const AssetCacheManifest* manifest : {&outdated, &builtIn})
        for (const BundleManifest& bundle : manifest->BundleManifests)
            FileUtils::DeleteFile(PersistedPath(bundle.Path));
    FileUtils::DeleteFile(PersistedPath(Utilities::LocalManifestFileName()));
}

AssetLoaderPtr MakeBundleLoader(const BundleManifest& bundle) {
    std::string persisted = PersistedPath(bundle.Path);
    if (core::BuildSwitches::Instance().Hotfix() && FileUtils::FileExists(persisted))
        return std::make_shared<AssetLoaderBundleFromFile>(&bundle, std::move(persisted));
    return std::make_shared<AssetLoaderBundleFromNetworking>(&bundle, BuiltInPath(bundle.Path));
}

}  // namespace

AssetVersion AssetSchedulerBundle::GetInstantVersion() {
    return Required(GetInstantManifest()).Version;
}

ManifestPtr AssetSchedulerBundle::GetInstantManifest() {
    if (!core::BuildSwitches::Instance().Hotfix()) return BuildInManifest;
    try {
        const std::string path = PersistedPath(Utilities::LocalManifestFileName());
        if (!std::filesystem::exists(path)) return BuildInManifest;
        ManifestPtr persisted = ReadManifest(base::ReadFile(path));
        if (persisted->Version.VersionNumber >= Required(BuildInManifest).Version.VersionNumber) return persisted;
        DropPersisted(*persisted, *BuildInManifest);
    } catch (const std::exception& failure) {
        base::Log::Exception(failure);
        base::Log::Error(" >>> AssetSchedulerBundle: 持久化资源清单加载失败, 替换为内建清单");
    }
    return BuildInManifest;
}

AssetVersion AssetSchedulerBundleAndroid::BuildInVersion() const {
    return Required(BuildInManifest).Version;
}

AssetVersion AssetSchedulerBundleAndroid::CurrentVersion() const {
    return Required(CurrentManifest).Version;
}

engine::Routine AssetSchedulerBundleAndroid::Launching() {
    co_await ReadBuiltInManifest();
    CurrentManifest = GetInstantManifest();
    RefreshDatabase();
    co_await engine::NextFrame();
    Active = true;
}

engine::Routine AssetSchedulerBundleAndroid::ReadBuiltInManifest() {
    engine::WebRequest request = engine::WebRequest::GetPackaged(BuiltInPath(Utilities::LocalManifestFileName()));
    co_await request;

    BuildInManifest = nullptr;
    if (!request.Succeeded()) {
        base::Log::Error("{}\n{}", request.Url(), request.Error());
        co_return;
    }
    try {
        BuildInManifest = ReadManifest(request.Body());
    } catch (const std::exception& failure) {
        base::Log::Error(" >>>> AssetSchedulerBundle: 内建资源清单加载失败");
        base::Log::Exception(failure);
    }
}

void AssetSchedulerBundleAndroid::RefreshDatabase() {
    try {
        ManifestDatabase.Refresh(Required(CurrentManifest));
    } catch (const std::exception& failure) {
        ManifestDatabase.Disable();
        base::Log::Error(" >>>> AssetSchedulerBundle: 资源数据库刷新失败");
        base::Log::Exception(failure);
    }
}

AssetLoaderPtr AssetSchedulerBundleAndroid::RequestAsset(std::string_view name, std::string_view variant) {
    if (!Active) return std::make_shared<AssetLoaderException>(name, variant, " >>>> AssetScheduler: 初始化未完成");

    AssetLoaderPtr loader = Resolve(name, variant);
    if (!loader) return std::make_shared<AssetLoaderException>(name, variant, " >>>> AssetSchedulerBundle: 未知的资源");
    if (loader->Variant() != variant) {
        base::Log::Error(" >>>> AssetSchedulerBundle: [{}.{}]<{}>: Variant与目标不一致{}", loader->Name(),
                         loader->Variant(), loader->Path(), variant);
    }
    return loader;
}

AssetLoaderPtr AssetSchedulerBundleAndroid::Resolve(std::string_view name, std::string_view variant) {
    if (const AddressableManifest* asset = ManifestDatabase.GetAddressableManifest(name))
        return FindOrAddLoader(asset->Path,
                               [&] { return std::make_shared<AssetLoaderObjectFromBundle>(asset, variant); });

    if (!base::ToLower(name).starts_with(AssetManifestDatabase::BUNDLES_ROOT)) return nullptr;
    const BundleManifest* bundle = ManifestDatabase.GetBundleManifest(name, variant);
    return bundle ? FindOrAddLoader(bundle->Name, [&] { return MakeBundleLoader(*bundle); }) : nullptr;
}

}  // namespace adit::assets
