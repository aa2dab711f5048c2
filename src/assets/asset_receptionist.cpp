/*
 * Serves one client at a time: it requests loaders from the scheduler, holds them in
 * m_RequestedCache, and parks callbacks by loader in m_CallbackManifest until Tick() finds the
 * load over. The two are kept apart, so releasing a loader leaves its parked callbacks in place.
 * Tick() does nothing before the first Wake().
 */
#include "assets/asset_receptionist.h"

#include <algorithm>

#include "assets/asset_scheduler.h"
#include "core/pools.h"

namespace adit::assets {

class AssetReceptionist::CallbackListPool : public core::BaseTypePool<CallbackList> {
public:
    CallbackListPool() : BaseTypePool({}, {}, [](CallbackList& list) { list.clear(); }) {}
};

AssetLoaderPtr AssetReceptionist::RequestAsset(std::string_view path, std::string_view variant) {
    AssetLoaderPtr loader = AssetScheduler::Instance().RequestAsset(path, variant);
    if (m_RequestedCache.insert(loader).second) loader->AddReference(*this);
    return loader;
}

AssetHandlePtr AssetReceptionist::RequestAssetAsync(std::string_view name, std::string_view variant,
                                                    const AssetCallback& callback) {
    const AssetLoaderPtr loader = RequestAsset(name, variant);
    loader->LoadAsync();
    if (loader->KeepWaiting())
        PushCallback(loader, callback);
    else if (callback)
        callback(loader);
    return loader;
}

std::vector<AssetReceptionist::Pending>::iterator AssetReceptionist::FindPending(const AssetLoaderPtr& loader) {
    return std::find_if(m_CallbackManifest.begin(), m_CallbackManifest.end(),
                        [&](const Pending& pending) { return pending.loader == loader; });
}

void AssetReceptionist::PushCallback(const AssetLoaderPtr& loader, const AssetCallback& callback) {
    // An empty callback is never parked, because Tick() reads an empty one from PopCallback() as
    // the end of the list.
    if (!loader || !callback) return;
    auto pending = FindPending(loader);
    if (pending == m_CallbackManifest.end())
        pending = m_CallbackManifest.insert(pending, {loader, base::Static<CallbackListPool>().Distribute()});
    pending->callbacks->push_back(callback);
}

AssetCallback AssetReceptionist::PopCallback(const AssetLoaderPtr& loader) {
    const auto pending = FindPending(loader);
    if (pending == m_CallbackManifest.end()) return nullptr;

    // The list has at least one entry: the record goes as soon as its last callback is taken.
    AssetCallback callback = std::move(pending->callbacks->front());
    pending->callbacks->pop_front();
    if (pending->callbacks->empty()) {
        base::Static<CallbackListPool>().Recycle(std::move(pending->callbacks));
        m_CallbackManifest.erase(pending);
    }
    return callback;
}

void AssetReceptionist::ReleaseAsset(const AssetLoaderPtr& loader) {
    // However many requests added the loader, one release ends the hold, and a loader that is not
    // held is left alone.
    if (m_RequestedCache.erase(loader)) loader->RemoveReference(*this);
}

void AssetReceptionist::Sleep() {
    for (const AssetLoaderPtr& loader : m_RequestedCache) loader->RemoveReference(*this);
    m_RequestedCache.clear();
    // A new receptionist has 1 and keeps it through its first Wake(); a recycle makes it 2 and the
    // next Wake() 3, so a terminal with 1 no longer fits.
    if (m_Running) ++m_Sequence;

    // What a callback has captured may call back in while it is destroyed.
    const std::vector<Pending> dropped = std::exchange(m_CallbackManifest, {});
}

void AssetReceptionist::Wake() {
    Sleep();
    m_Running = true;
}

void AssetReceptionist::Tick() {
    if (!m_Running) return;
    m_Cache.clear();
    // Finished loaders are collected first, because PopCallback() erases from m_CallbackManifest.
    for (const Pending& pending : m_CallbackManifest)
        if (!pending.loader->KeepWaiting()) m_Cache.push_back(pending.loader);

    // A callback may request, release or close, so each is looked up afresh.
    for (const AssetLoaderPtr& loader : m_Cache)
        while (const AssetCallback callback = PopCallback(loader)) callback(loader);
}

}  // namespace adit::assets
