/*
 * A terminal is a small value that looks up its receptionist in the scheduler at each use, and
 * passes requests and releases on to it.
 */
#include "assets/asset_terminal.h"

#include "assets/asset_scheduler.h"
#include "base/log.h"

namespace adit::assets {

bool AssetTerminal::Active() const {
    const auto scheduler = AssetScheduler::Find();
    return scheduler && scheduler->GetReceptionist(*this);
}

AssetTerminal AssetTerminal::Heartbeat() {
    // An inactive terminal is overwritten with a newly opened one, so even a closed terminal gets
    // a receptionist again at its next request or release.
    if (const auto scheduler = AssetScheduler::Find(); scheduler && !Active()) *this = scheduler->OpenTerminal();
    return *this;
}

void AssetTerminal::Close() {
    // The copy keeps the identifier that the next line clears, which the scheduler needs to find
    // the receptionist.
    const AssetTerminal closing = *this;
    ReceptionIdentifier = 0;
    if (const auto scheduler = AssetScheduler::Find()) scheduler->CloseTerminal(closing);
}

AssetHandlePtr AssetTerminal::RequestAssetAsync(std::string_view name, std::string_view variant,
                                                const AssetCallback& callback) {
    return Receptionist().RequestAssetAsync(name, variant, callback);
}

void AssetTerminal::ReleaseAsset(const AssetHandlePtr& handle) {
    // The cast yields null for a handle that is not an AssetLoader, and that null is passed on.
    Receptionist().ReleaseAsset(std::dynamic_pointer_cast<AssetLoader>(handle));
}

void AssetTerminal::ReleaseAsset(std::string_view name) {
    Receptionist().ReleaseAsset(name, "");
}

AssetHandlePtr AssetTerminal::Request(std::string_view name) {
    return Receptionist().RequestAsset(name, "");
}

AssetReceptionist& AssetTerminal::Receptionist() {
    // Without a scheduler Heartbeat() opens nothing, and this throws.
    if (!Heartbeat().Active()) {
        base::Log::Error(" >> AssetTerminal 不可用 (the terminal is closed)");
        throw base::Error("the asset terminal has no receptionist");
    }
    return *AssetScheduler::Instance().GetReceptionist(*this);
}

}  // namespace adit::assets
