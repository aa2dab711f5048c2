/*
 * Makes the manager classes known to the engine's type registry, each under a text name.
 */
#include "game/managers/manager_types.h"

#include "game/managers/lua_game_manager.h"
#include "game/managers/lua_resource_manager.h"
#include "game/managers/lua_timer_manager.h"
#include "game/managers/network_manager.h"
#include "game/managers/object_pool_manager.h"
#include "game/managers/sound_manager.h"

namespace adit::game {

void RegisterManagerTypes(engine::TypeRegistry& types) {
    types.Register<LuaGameManager>("ScriptHost.LuaGameManager");
    types.Register<LuaResourceManager>("ScriptHost.LuaResourceManager");
    // This name is separate from the kName by which the facade finds the manager, here
    // "LuaTimeManager", so a change to one does not carry over to the other.
    types.Register<LuaTimerManager>("ScriptHost.LuaTimerManager");
    types.Register<NetworkManager>("ScriptHost.NetworkManager");
    types.Register<ObjectPoolManager>("ScriptHost.ObjectPoolManager");
    types.Register<SoundManager>("ScriptHost.SoundManager");
    // The declaration of ThreadManager comes in through lua_game_manager.h.
    types.Register<ThreadManager>("ScriptHost.ThreadManager");
}

}  // namespace adit::game
