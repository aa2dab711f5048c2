#include "assets/asset_scheduler_bundle.h"

#include "assets/asset_loader_bundle.h"
#include "assets/asset_loader_object.h"
#include "assets/files/file_utils.h"
#include "assets/update/bundle_install.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/log.h"
#include "core/build_switches.h"
#include "core/runtime_scheduler.h"
#include "engine/web_request.h"
#include "engine/workers.h"

namespace adit::assets {
namespace {

BundleCache Cache() {
    const core::RuntimeScheduler& runtime = core::RuntimeScheduler::Instance();
    return {runtime.PersistentCacheDirectory, runtime.TemporaryDirectory};
}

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
// Nothing is removed through a link that leads out of the cache.
void DropPersisted(const std::string& cache, const AssetCacheManifest& outdated, const AssetCacheManifest& builtIn) {
    for (const AssetCacheManifest* manifest : {&outdated, &builtIn})
        for (const BundleManifest& bundle : manifest->BundleManifests)
            base::Guarded([&] { RemoveInside(cache, bundle.Path); });
    base::Guarded([&] { RemoveInside(cache, Utilities::LocalManifestFileName()); });
}

/// What a launch would choose now, from the disk, and so for a worker.
struct InstantSources {
    BundleCache cache;
    ManifestPtr builtIn;
    std::optional<Unbootable> setAside;
    bool hotfix = false;
};

InstantSources SourcesOf(const AssetScheduler& service) {
    return {Cache(), service.BuildInManifest, service.SetAside, core::BuildSwitches::Instance().Hotfix()};
}

using InstantManifest = AssetSchedulerBundle::InstantManifest;

InstantManifest ReadInstant(const InstantSources& sources) {
    const ManifestPtr& builtIn = sources.builtIn;
    if (!sources.hotfix) return {builtIn};
    try {
        // An install that is begun is finished before anything loads.
        ManifestPtr persisted;
        if (std::optional<AssetCacheManifest> pending = BundleInstall(sources.cache).BegunManifest()) {
            persisted = std::make_shared<AssetCacheManifest>(std::move(*pending));
        } else {
            const std::string path = sources.cache.PathOf(Utilities::LocalManifestFileName());
            if (!std::filesystem::exists(path)) return {builtIn};
            persisted = ReadManifest(base::ReadFile(path));
        }
        if (persisted->Version.VersionNumber >= Required(builtIn).Version.VersionNumber) {
            if (sources.setAside && sources.setAside->version == persisted->Version.Value) return {builtIn, true};
            return {persisted};
        }
        DropPersisted(sources.cache.Directory(), *persisted, *builtIn);
    } catch (const std::exception& failure) {
        base::Log::Exception(failure);
        base::Log::Error(
            " >>> AssetSchedulerBundle: 持久化资源清单加载失败, 替换为内建清单 (the installed manifest cannot be read; "
            "the built-in one is used)");
    }
    return {builtIn};
}

/// The manifest that the cache holds, without a begun install's; the built-in one when it holds none it can use.
ManifestPtr ReadPersisted(const InstantSources& sources) {
    try {
        const std::string path = sources.cache.PathOf(Utilities::LocalManifestFileName());
        if (!base::Exists(path)) return sources.builtIn;
        ManifestPtr persisted = ReadManifest(base::ReadFile(path));
        if (sources.builtIn && persisted->Version.VersionNumber >= sources.builtIn->Version.VersionNumber)
            return persisted;
    } catch (const std::exception& failure) {
        base::Log::Exception(failure);
    }
    return sources.builtIn;
}

struct Checked {
    /// Those whose files cannot be whole, which are removed.
    std::vector<BundleManifest> damaged;

    /// Why a torn install could not be dropped.
    std::optional<std::string> undropped;
};

/// After a torn install every file is checked by its hash, and then the install is dropped.
engine::Task<Checked> RemoveDamaged(std::vector<BundleManifest> installed, bool torn) {
    return engine::Workers::Instance().Run([cache = Cache(), installed = std::move(installed), torn] {
        Checked checked;
        std::vector<BundleManifest>& damaged = checked.damaged;
        for (const BundleManifest& bundle : installed) {
            // The script bundles load before the scripts can be asked anything, so they are checked whole.
            const bool script = base::ToLower(bundle.Name).starts_with("bundles/lua/");
            const std::optional<std::string> damage = cache.Damage(bundle, torn || script);
            if (!damage) continue;
            if (damage == BundleCache::kMissing) {
                base::Log::Error("the installed bundle {} is missing ({}): it is asked for again", bundle.Name,
                                 cache.PathOf(bundle.Path));
            } else {
                base::Log::Error("the installed bundle {} is damaged ({}: {}): it is removed, and asked for again",
                                 bundle.Name, cache.PathOf(bundle.Path), *damage);
                cache.Remove(bundle);
            }
            damaged.push_back(bundle);
        }
        try {
            if (torn) BundleInstall(cache).Drop();
        } catch (const std::exception& failure) {
            checked.undropped = failure.what();
        }
        return checked;
    });
}

}  // namespace

// A bundle that the cache serves never falls back on the package's, which is another version, and one that the package
// serves is never hidden by a file of another version in the cache.
AssetLoaderPtr AssetSchedulerBundleAndroid::MakeBundleLoader(const BundleManifest& bundle) const {
    if (m_Installed.contains({bundle.Name, bundle.Variant}))
        return std::make_shared<AssetLoaderBundleFromFile>(&bundle, PersistedPath(bundle.Path));
    return std::make_shared<AssetLoaderBundleFromNetworking>(&bundle, BuiltInPath(bundle.Path));
}

engine::Task<AssetSchedulerBundle::InstantManifest> AssetSchedulerBundle::ReadInstantManifest(
    bool afterTornInstall) const {
    return engine::Workers::Instance().Run([sources = SourcesOf(*this), afterTornInstall] {
        return afterTornInstall ? InstantManifest{ReadPersisted(sources)} : ReadInstant(sources);
    });
}

engine::Task<ManifestPtr> AssetSchedulerBundle::GetInstantManifest() {
    return engine::Workers::Instance().Run([sources = SourcesOf(*this)] { return ReadInstant(sources).manifest; });
}

engine::Task<AssetVersion> AssetSchedulerBundle::GetInstantVersion() {
    return engine::Workers::Instance().Run(
        [sources = SourcesOf(*this)] { return Required(ReadInstant(sources).manifest).Version; });
}

AssetVersion AssetSchedulerBundleAndroid::BuildInVersion() const {
    return Required(BuildInManifest).Version;
}

AssetVersion AssetSchedulerBundleAndroid::CurrentVersion() const {
    return Required(CurrentManifest).Version;
}

engine::Routine AssetSchedulerBundleAndroid::Launching() {
    co_await ReadBuiltInManifest();
    co_await FinishInstall();
    if (!SetAside && core::BuildSwitches::Instance().Hotfix())
        SetAside = Unbootable::Read(core::RuntimeScheduler::Instance().PersistentCacheDirectory);
    // After a torn install what the cache holds is checked against the manifest that later launches read.
    bool setAside = false;
    if (m_InstallUnfinished) {
        CurrentManifest = BuildInManifest;
    } else {
        engine::Task<InstantManifest> reading = ReadInstantManifest(m_InstallTorn);
        co_await reading;
        const InstantManifest instant = reading.Take();
        CurrentManifest = instant.manifest;
        setAside = instant.setAside;
    }
    if (setAside)
        base::Log::Info(
            "version {} of the installed content is set aside, since it could not boot ({}): the built-in "
            "content plays until the server offers another version",
            SetAside->version, SetAside->reason);
    RefreshDatabase();
    co_await CheckInstalled();
    SayWhatPlays();
    co_await engine::NextFrame();
    Active = true;
}

engine::Routine AssetSchedulerBundleAndroid::FinishInstall() {
    m_InstallTorn = false;
    m_InstallUnfinished = false;
    if (!core::BuildSwitches::Instance().Hotfix()) co_return;
    struct Outcome {
        BundleInstall::Outcome finish = BundleInstall::Outcome::None;
        std::optional<std::string> unfinished;
    };
    engine::Task<Outcome> finished = engine::Workers::Instance().Run([cache = Cache()] {
        try {
            return Outcome{BundleInstall(cache).Finish()};
        } catch (const std::exception& failure) {
            // A list that cannot be read, or an install that cannot be finished now, may be at a later launch.
            return Outcome{.unfinished = failure.what()};
        }
    });
    co_await finished;
    const Outcome outcome = finished.Take();
    m_InstallTorn = outcome.finish == BundleInstall::Outcome::Torn;
    if (!outcome.unfinished) co_return;
    // The files of both versions may be mixed until then, and the package's own is whole.
    m_InstallUnfinished = true;
    base::Log::Error("{}: this launch uses the built-in content, and a later one finishes the install",
                     *outcome.unfinished);
}

engine::Routine AssetSchedulerBundleAndroid::CheckInstalled() {
    InstalledDamaged = false;
    if (m_Installed.empty() && !m_InstallTorn) co_return;
    std::vector<BundleManifest> installed;
    for (const BundleManifest& bundle : CurrentManifest->BundleManifests)
        if (m_Installed.contains({bundle.Name, bundle.Variant})) installed.push_back(bundle);

    engine::Task<Checked> task = RemoveDamaged(std::move(installed), m_InstallTorn);
    co_await task;
    const Checked checked = task.Take();
    if (checked.undropped) {
        // Its list would have this launch's checks made again, and until then nothing but the package is proved whole.
        base::Log::Error("{}: this launch uses the built-in content, and a later one checks the install again",
                         *checked.undropped);
        CurrentManifest = BuildInManifest;
        RefreshDatabase();
        co_return;
    }
    if (checked.damaged.empty()) co_return;

    // Only the hot update fetches, paced as every download is; until it has, the package's own version is whole.
    InstalledDamaged = true;
    base::Log::Error(
        "version {} of the installed content is not whole, so this launch uses the built-in content "
        "until the update has fetched what it lacks",
        CurrentManifest->Version.Value);
    CurrentManifest = BuildInManifest;
    RefreshDatabase();
}

void AssetSchedulerBundleAndroid::SayWhatPlays() const {
    // A package packed again at the version installed would otherwise be passed over without a word.
    if (!CurrentManifest || !BuildInManifest || CurrentManifest == BuildInManifest) return;
    base::Log::Info(
        "the content that an update installed plays, version {} in {}, for the package's own is version {}, which is "
        "not higher; a package's own content plays only at a higher version, or with a data folder of its own",
        CurrentManifest->Version.Value, core::RuntimeScheduler::Instance().PersistentCacheDirectory,
        BuildInManifest->Version.Value);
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
        base::Log::Error(" >>>> AssetSchedulerBundle: 内建资源清单加载失败 (the built-in manifest cannot be read)");
        base::Log::Exception(failure);
    }
}

void AssetSchedulerBundleAndroid::RefreshDatabase() {
    m_Installed.clear();
    try {
        ManifestDatabase.Refresh(Required(CurrentManifest));
        if (core::BuildSwitches::Instance().Hotfix() && BuildInManifest && CurrentManifest != BuildInManifest)
            for (const BundleManifest& bundle : BundleOrigins(*CurrentManifest, *BuildInManifest).updated)
                m_Installed.emplace(bundle.Name, bundle.Variant);
    } catch (const std::exception& failure) {
        ManifestDatabase.Disable();
        base::Log::Error(" >>>> AssetSchedulerBundle: 资源数据库刷新失败 (the asset database cannot be filled)");
        base::Log::Exception(failure);
    }
}

AssetLoaderPtr AssetSchedulerBundleAndroid::RequestAsset(std::string_view name, std::string_view variant) {
    if (!Active)
        return std::make_shared<AssetLoaderException>(
            name, variant, " >>>> AssetScheduler: 初始化未完成 (the asset service is not ready yet)");

    AssetLoaderPtr loader = Resolve(name, variant);
    if (!loader)
        return std::make_shared<AssetLoaderException>(
            name, variant,
            fmt::format(" >>>> AssetSchedulerBundle: 未知的资源 (no asset has this name{})",
                        base::NearestNameNote(name, ManifestDatabase.Names())));
    if (loader->Variant() != variant) {
        base::Log::Error(
            " >>>> AssetSchedulerBundle: [{}.{}]<{}>: Variant与目标不一致{} (it has another variant than the one asked "
            "for)",
            loader->Name(), loader->Variant(), loader->Path(), variant);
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
