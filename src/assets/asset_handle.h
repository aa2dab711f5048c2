#pragma once

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/enum_names.h"
#include "engine/routine.h"

namespace adit::assets {

enum class AssetState : int32_t {
    Created = 0,
    WaitingForDependencies = 1,
    Waiting = 2,
    Loading = 3,
    Completed = 4,
    Faulted = 5,
    Disposed = 6,
};

constexpr auto EnumNames(AssetState) {
    return base::Names<AssetState>({
        {"Created", AssetState::Created},
        {"WaitingForDependencies", AssetState::WaitingForDependencies},
        {"Waiting", AssetState::Waiting},
        {"Loading", AssetState::Loading},
        {"Completed", AssetState::Completed},
        {"Faulted", AssetState::Faulted},
        {"Disposed", AssetState::Disposed},
    });
}

/// One requested bundle or asset. A routine keeps the pointer and awaits `*handle`. No failure is thrown: it is logged,
/// and the handle ends faulted.
class AssetHandle : public engine::Waitable {
public:
    bool KeepWaiting() const override { return State() < AssetState::Completed; }

    virtual const std::string& Name() const = 0;

    /// A bundle's file, or an asset's path inside its bundle.
    virtual const std::string& Path() const = 0;
    virtual const std::string& Variant() const = 0;

    /// Finishes the load first, if it must. Empty unless the load completed.
    virtual engine::Handle<engine::Object> Asset() = 0;

    /// Loads to the end.
    virtual AssetHandle& LoadSync() = 0;

    /// Starts the load, unless that has happened.
    virtual AssetHandle& LoadAsync() = 0;

    virtual AssetState State() const = 0;

    /// Why it faulted, in the words of the log; empty while it has not, or when nothing said why.
    virtual std::string Failure() const { return {}; }
    bool IsCompleted() const { return State() == AssetState::Completed; }
    bool IsFaulted() const { return State() == AssetState::Faulted; }
    virtual bool IsDisposed() const { return State() == AssetState::Disposed; }

    /// Empty also when the asset is no T.
    template <class T>
    engine::Handle<T> GetAsset() {
        return Asset().template As<T>();
    }
};

using AssetHandlePtr = std::shared_ptr<AssetHandle>;
using AssetCallback = base::Callback<void(AssetHandlePtr)>;

}  // namespace adit::assets
