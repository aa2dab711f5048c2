#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "assets/asset_loader.h"

namespace adit::assets {

/// Holds loaders for one client, one reference each, and keeps the client's callbacks until their loads finish.
class AssetReceptionist : public IAssetHolder {
public:
    explicit AssetReceptionist(int32_t identifier) : m_Identifier(identifier) {}
    AssetReceptionist(const AssetReceptionist&) = delete;

    int32_t Identifier() const { return m_Identifier; }

    /// Changes whenever the client does, which is how an old terminal is told from the present one.
    uint16_t Sequence() const { return m_Sequence; }
    bool Running() const { return m_Running; }

    AssetLoaderPtr RequestAsset(std::string_view path, std::string_view variant);

    /// The callback runs at once when the load is over already.
    AssetHandlePtr RequestAssetAsync(std::string_view name, std::string_view variant, const AssetCallback& callback);

    template <class T>
    engine::Handle<T> RequestAssetSync(std::string_view name, std::string_view variant) {
        return RequestAsset(name, variant)->template GetAsset<T>();
    }

    void PushCallback(const AssetLoaderPtr& loader, const AssetCallback& callback);

    void ReleaseAsset(const AssetLoaderPtr& loader);
    void ReleaseAsset(std::string_view name, std::string_view variant) { ReleaseAsset(RequestAsset(name, variant)); }

    /// Releases everything, and drops the callbacks.
    void Sleep();
    void Wake();

    /// Runs the callbacks of the finished loads, each at most once. One that fails leaves the rest for the next tick.
    void Tick();

private:
    using CallbackList = std::deque<AssetCallback>;
    class CallbackListPool;

    struct Pending {
        AssetLoaderPtr loader;
        std::shared_ptr<CallbackList> callbacks;
    };

    std::vector<Pending>::iterator FindPending(const AssetLoaderPtr& loader);

    /// Empty when the loader has none left.
    AssetCallback PopCallback(const AssetLoaderPtr& loader);

    std::unordered_set<AssetLoaderPtr> m_RequestedCache;
    std::vector<Pending> m_CallbackManifest;
    std::vector<AssetLoaderPtr> m_Cache;
    int32_t m_Identifier;
    uint16_t m_Sequence = 1;
    bool m_Running = false;
};

}  // namespace adit::assets
