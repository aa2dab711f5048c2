/*
 * Brings a bundle from Created to Completed or Faulted in one of two ways: LoadAsync() queues the
 * loader with the scheduler, whose calls of Next() move it on, and LoadSync() does the whole in
 * one call. The constructor already requests and holds the dependencies, so both ways only have to
 * wait for those in m_DependenciesLoadingQueue. Both end in Finish(), and LoadSync() may take over
 * a load that LoadAsync() began.
 */
#include "assets/asset_loader_bundle.h"

#include "assets/asset_scheduler.h"
#include "assets/files/file_utils.h"
#include "base/log.h"

namespace adit::assets {
namespace {

/// Why the file cannot be loaded, when it is not there or cannot be looked at.
std::optional<std::string> Missing(const std::string& path) {
    // A failing look at the disk becomes a reason too, so the constructor ends with a faulted
    // loader instead of an exception.
    try {
        if (FileUtils::FileExists(path)) return std::nullopt;
    } catch (const std::exception& failure) {
        return fmt::format("[LoaderBundleFromFile.Initialize]: {}", failure.what());
    }
    return "[LoaderBundleFromFile.Initialize]: 文件不存在 <" + path + "> (there is no such file)";
}

}  // namespace

AssetLoaderBundle::AssetLoaderBundle(Origin origin, const BundleManifest* manifest, std::string path)
    : m_Origin(origin) {
    const bool fromFile = origin == Origin::File;
    m_Path = std::move(path);
    if (!manifest) {
        Fault(fromFile ? "[LoaderAssetFromBundle.Initialize]: BundleManifest 为空 (the bundle has no record)"
                       : "[LoaderBundleFromNetworking.Initialize]: BundleManifest 为空 (the bundle has no record)");
        return;
    }

    m_Name = manifest->Name;
    m_Variant = manifest->Variant;
    if (base::IsBlank(m_Path)) {
        Fault(fromFile ? "[LoaderBundleFromFile.Initialize]: 资源路径为空 (the bundle has no path)"
                       : "[LoaderBundleFromNetworking.Initialize]: 资源路径为空 (the bundle has no path)");
    } else if (std::optional<std::string> missing = fromFile ? Missing(m_Path) : std::nullopt) {
        Fault(*missing);
    } else {
        ReferenceDependencies(manifest->Dependencies);
    }
}

void AssetLoaderBundle::ReferenceDependencies(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        AssetLoaderPtr dependency;
        try {
            dependency = AssetScheduler::Instance().RequestAsset(name, "");
        } catch (const DependencyCycle& cycle) {
            // The loaders requested so far must not stay held by one that has failed. The
            // exception stops here: with A -> B -> A, B faults, while A gets B back as a
            // dependency that has ended, reports it and goes on.
            ReleaseDependencies();
            return Fault(
                fmt::format("[AssetBundle:{}] 依赖<{}>加载失败: {} (a bundle that it depends on cannot be loaded)",
                            m_Name, name, cycle.what()));
        }
        dependency->AddReference(*this);
        m_DependenciesManifest.push_back(dependency);
        if (dependency->KeepWaiting())
            m_DependenciesLoadingQueue.push_back(dependency);
        else
            ReportUnlessCompleted(*dependency);
    }
}

void AssetLoaderBundle::ReleaseDependencies() {
    for (const AssetLoaderPtr& dependency : m_DependenciesManifest) dependency->RemoveReference(*this);
    m_DependenciesManifest.clear();
    m_DependenciesLoadingQueue.clear();
}

bool AssetLoaderBundle::RefreshDependencies() {
    std::deque<AssetLoaderPtr>& queue = m_DependenciesLoadingQueue;
    // Only the front is looked at, so a finished loader behind a waiting one stays queued: with A
    // loading and B completed, both remain until A ends.
    while (!queue.empty() && !queue.front()->KeepWaiting()) {
        const AssetLoaderPtr finished = std::move(queue.front());
        queue.pop_front();
        ReportUnlessCompleted(*finished);
    }
    if (m_Origin == Origin::File) {
        // The copy keeps the loop valid when a subscriber of the log loads or disposes this
        // bundle, which empties the queue.
        for (const AssetLoaderPtr& pending : std::deque(queue)) {
            const AssetLoader& loader = *pending;
            base::Log::Error("RefreshDependencies [{}][{}] [{}]", base::TypeName(typeid(loader)), loader.Name(),
                             loader.Path());
        }
    }
    return queue.empty();
}

void AssetLoaderBundle::ReportUnlessCompleted(const AssetLoader& dependency) const {
    if (dependency.IsCompleted()) return;
    base::Log::Error("[AssetBundle:{}] 依赖<{} : {}> ({}) 状态异常 (a bundle that it depends on failed)", m_Name,
                     dependency.Name(), dependency.Path(), base::NameOf(dependency.State()));
}

engine::Handle<engine::Object> AssetLoaderBundle::Asset() {
    LoadSync();
    return m_Bundle;
}

AssetHandle& AssetLoaderBundle::LoadAsync() {
    if (m_State != AssetState::Created) return *this;
    // Leaving Created before the dependencies start makes a nested LoadAsync() return at the check
    // above.
    m_State = m_DependenciesLoadingQueue.empty() ? AssetState::Waiting : AssetState::WaitingForDependencies;
    for (const AssetLoaderPtr& dependency : std::deque(m_DependenciesLoadingQueue)) dependency->LoadAsync();
    AssetScheduler::Instance().EnqueueToLoading(shared_from_this());
    Next();
    return *this;
}

bool AssetLoaderBundle::Next() {
    // One step can pass several states: once the queue is empty, the request starts at once. A
    // loader that LoadSync() has finished meanwhile has no request and answers false, which takes
    // it out of its pipeline.
    if (m_State == AssetState::WaitingForDependencies && !RefreshDependencies()) return true;
    if (m_State == AssetState::WaitingForDependencies || m_State == AssetState::Waiting) StartRequest();
    if (!m_Request) return false;
    if (m_Request->KeepWaiting()) return true;
    Finish(std::exchange(m_Request, std::nullopt)->Take(&m_Failure));
    return false;
}

AssetHandle& AssetLoaderBundle::LoadSync() {
    for (const AssetLoaderPtr& dependency : std::exchange(m_DependenciesLoadingQueue, {})) {
        dependency->LoadSync();
        ReportUnlessCompleted(*dependency);
    }
    if (!KeepWaiting()) return *this;

    // A request under way is taken rather than loading the file a second time. Networking has no
    // direct load here, so it starts a request and takes the result without polling.
    if (!m_Request && m_Origin == Origin::Networking) StartRequest();
    Finish(m_Request ? std::exchange(m_Request, std::nullopt)->Take(&m_Failure)
                     : engine::AssetBundle::LoadFromFile(m_Path, &m_Failure));
    return *this;
}

void AssetLoaderBundle::StartRequest() {
    m_State = AssetState::Loading;
    m_Request =
        m_Origin == Origin::File ? engine::BundleRequest::FromFile(m_Path) : engine::BundleRequest::FromPackage(m_Path);
}

void AssetLoaderBundle::Finish(engine::Handle<engine::AssetBundle> bundle) {
    m_Bundle = std::move(bundle);
    if (m_Bundle) m_Bundle->SetName(m_Name);
    // A missing bundle faults without Fault(), so this line logs nothing and m_Failure keeps what
    // the load wrote.
    m_State = m_Bundle ? AssetState::Completed : AssetState::Faulted;
    if (!m_Bundle && m_Origin == Origin::File) AssetScheduler::Instance().ReportUnreadable(m_Name, m_Path);
}

void AssetLoaderBundle::Dispose() {
    // Disposed ranks above Completed, so KeepWaiting() turns false and whoever awaits the handle
    // goes on.
    m_State = AssetState::Disposed;
    ReleaseDependencies();
    m_Request.reset();
    engine::DestroyImmediate(std::exchange(m_Bundle, nullptr));
}

}  // namespace adit::assets
