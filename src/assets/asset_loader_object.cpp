/*
 * Loads an asset in two stages: the bundle's own loader, then a request or a direct load inside
 * the opened bundle. Next() goes through them step by step after LoadAsync(), and LoadSync() in
 * one call; OpenBundle() joins the stages for both, and can itself end the load. The bundle is
 * held from the constructor until Dispose().
 */
#include "assets/asset_loader_object.h"

#include "assets/asset_scheduler.h"
#include "base/log.h"

namespace adit::assets {

AssetLoaderObjectFromBundle::AssetLoaderObjectFromBundle(const AddressableManifest* manifest,
                                                         std::string_view variant) {
    m_Variant = variant;
    if (!manifest) {
        Fault(" >>>> AssetLoaderObjectFromBundle: AddressableManifest 为空 (the asset has no record)");
        return;
    }

    m_Name = manifest->AddressableName;
    m_Path = manifest->Path;
    try {
        m_BundleLoader = AssetScheduler::Instance().RequestAsset(manifest->BundleName, variant);
        m_BundleLoader->AddReference(*this);
    } catch (const DependencyCycle& cycle) {
        // m_BundleLoader stays empty here. The Faulted state keeps LoadAsync() and LoadSync() from
        // reaching for it.
        Fault(fmt::format(" >>>> AssetLoaderObjectFromBundle: <{}>请求失败: {} (its bundle cannot be requested)",
                          manifest->BundleName, cycle.what()));
    }
}

engine::Handle<engine::Object> AssetLoaderObjectFromBundle::Asset() {
    LoadSync();
    if (m_InStreamedSceneAssetBundle)
        base::Log::Error(
            " >>>> AssetLoaderObjectFromBundle: Streamed Scene AssetBundle 无法访问内部资源 (a scene's bundle gives no "
            "assets)");
    return m_Asset;
}

AssetHandle& AssetLoaderObjectFromBundle::LoadAsync() {
    if (m_State != AssetState::Created) return *this;
    // The copy keeps the bundle's loader alive should a Dispose() during the call empty the
    // member.
    const AssetLoaderPtr bundleLoader = m_BundleLoader;
    bundleLoader->LoadAsync();

    // The bundle may have logged, and a subscriber of the log may have done anything.
    if (m_State != AssetState::Created) return *this;
    // A bundle that has failed no longer waits either, so Waiting promises nothing; OpenBundle()
    // finds the failure.
    m_State = bundleLoader->KeepWaiting() ? AssetState::WaitingForDependencies : AssetState::Waiting;
    AssetScheduler::Instance().EnqueueToLoading(shared_from_this());
    Next();
    return *this;
}

bool AssetLoaderObjectFromBundle::Next() {
    if (m_State == AssetState::WaitingForDependencies) {
        if (m_BundleLoader->KeepWaiting()) return true;
        if (m_BundleLoader->IsCompleted())
            m_State = AssetState::Waiting;
        else
            FaultForBundle(*m_BundleLoader);
    }
    if (m_State == AssetState::Waiting) {
        // Without a bundle the loader has ended and no request is made, so the step answers false
        // below.
        if (const auto bundle = OpenBundle()) {
            m_Request = bundle->LoadAsync(m_Path);
            m_State = AssetState::Loading;
        }
    }
    if (!m_Request) return false;
    if (m_Request->KeepWaiting()) return true;
    Finish(std::exchange(m_Request, std::nullopt)->Take(&m_Failure));
    return false;
}

AssetHandle& AssetLoaderObjectFromBundle::LoadSync() {
    // A request that Next() started is taken as it is; from an earlier state the bundle is loaded
    // first, inside OpenBundle().
    if (m_Request) {
        Finish(std::exchange(m_Request, std::nullopt)->Take(&m_Failure));
    } else if (KeepWaiting()) {
        if (const auto bundle = OpenBundle()) Finish(bundle->Load(m_Path, &m_Failure));
    }
    return *this;
}

engine::Handle<engine::AssetBundle> AssetLoaderObjectFromBundle::OpenBundle() {
    const AssetLoaderPtr bundleLoader = m_BundleLoader;
    // GetAsset() goes through the bundle's Asset(), which loads it to the end. Called from Next(),
    // it finds that load already over.
    engine::Handle<engine::AssetBundle> bundle = bundleLoader->GetAsset<engine::AssetBundle>();
    if (!bundle) {
        FaultForBundle(*bundleLoader);
    } else if (bundle->IsStreamedSceneBundle()) {
        m_InStreamedSceneAssetBundle = true;
        m_State = AssetState::Completed;
        return nullptr;
    }
    return bundle;
}

void AssetLoaderObjectFromBundle::FaultForBundle(const AssetLoader& bundleLoader) {
    Fault(fmt::format(" >>>> AssetLoaderObjectFromBundle: [{}({})]\n[Bundle: {}({})]\n状态异常: {} (its bundle failed)",
                      m_Name, m_Path, bundleLoader.Name(), bundleLoader.Path(), base::NameOf(bundleLoader.State())));
    // What the bundle said says more.
    if (std::string cause = bundleLoader.Failure(); !cause.empty()) m_Failure = std::move(cause);
}

void AssetLoaderObjectFromBundle::Finish(engine::Handle<engine::Object> asset) {
    m_Asset = std::move(asset);
    m_State = m_Asset ? AssetState::Completed : AssetState::Faulted;
    // A reason that the load wrote is kept; this text is only for when it wrote none.
    if (!m_Asset && m_Failure.empty())
        m_Failure = fmt::format("the bundle {} holds no \"{}\"", m_BundleLoader->Name(), m_Path);
}

void AssetLoaderObjectFromBundle::Dispose() {
    m_State = AssetState::Disposed;
    m_Request.reset();
    // The member is emptied before the reference goes, so a second Dispose() gives back nothing.
    if (const AssetLoaderPtr bundleLoader = std::exchange(m_BundleLoader, nullptr))
        bundleLoader->RemoveReference(*this);
}

}  // namespace adit::assets
