#pragma once

#include "assets/asset_handle.h"

namespace adit::engine {
class SceneObject;
}

namespace adit::assets {

class AssetReceptionist;

/// A client's hold on the asset service. What it requests stays loaded until it is released or the terminal closes.
///
/// It is a plain value that names a receptionist, so dropping it releases nothing. It opens itself on its first
/// request, and again after Close() or a recovery pass.
struct AssetTerminal {
    AssetTerminal() = default;
    AssetTerminal(int32_t identifier, uint16_t sequence)
        : ReceptionIdentifier(identifier), ReceptionSequence(sequence) {}

    bool Active() const;

    /// Opens the terminal unless it is active.
    AssetTerminal Heartbeat();

    /// Releases everything, and drops the callbacks that have not run. Always safe.
    void Close();

    /// Empty when the load fails or the asset is no T.
    template <class T = engine::SceneObject>
    engine::Handle<T> RequestAssetSync(std::string_view name) {
        return Request(name)->template GetAsset<T>();
    }

    /// Never null. The callback runs at once when the load is over already.
    AssetHandlePtr RequestAssetAsync(std::string_view name, std::string_view variant = {},
                                     const AssetCallback& callback = {});

    void ReleaseAsset(const AssetHandlePtr& handle);
    void ReleaseAsset(std::string_view name);

    int32_t ReceptionIdentifier = 0;
    uint16_t ReceptionSequence = 0;

private:
    AssetReceptionist& Receptionist();
    AssetHandlePtr Request(std::string_view name);
};

}  // namespace adit::assets
