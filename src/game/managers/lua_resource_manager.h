#pragma once

#include "core/base.h"
#include "engine/asset_bundle.h"

namespace adit::game {

/// The way to the script packages in Util::DataPath().
class LuaResourceManager final : public core::Manager {
public:
    static constexpr std::string_view kName = "LuaResourceManager";

    /// There is nothing to wait for, so the action runs at once.
    void initialize(const base::Action& action) const {
        if (action) action();
    }

    /// The caller owns the bundle. Empty when the package is missing or damaged, which is logged.
    engine::Handle<engine::AssetBundle> LoadBundle(std::string_view name) const;

    /// Unloaded with the manager.
    engine::Handle<engine::AssetBundle> shared;

private:
    void OnDestroy() override;
};

}  // namespace adit::game
