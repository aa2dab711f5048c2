/*
 * Gives core::Base its way to the resource manager, and loads bundles from the data path by name.
 */
#include "game/managers/lua_resource_manager.h"

#include "base/log.h"
#include "core/app_const.h"
#include "script/util.h"

namespace adit {

// The manager must be registered under kName before the first call.
game::LuaResourceManager& core::Base::ResManager() {
    return *facade().GetManager<game::LuaResourceManager>(game::LuaResourceManager::kName);
}

}  // namespace adit

namespace adit::game {

engine::Handle<engine::AssetBundle> LuaResourceManager::LoadBundle(std::string_view name) const {
    // The name is lowered first, so "Main" and "main" lead to the same file.
    return engine::AssetBundle::LoadFromFile(script::Util::DataPath() + base::ToLower(name) +
                                             std::string(core::AppConst::ExtName));
}

void LuaResourceManager::OnDestroy() {
    engine::DestroyImmediate(shared);
    base::Log::Info("~ResourceManager was destroy!");
}

}  // namespace adit::game
