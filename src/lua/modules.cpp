/*
 * Ties the openers of C libraries linked into the program to their module names; those in the
 * extern block are declared here by hand.
 */
#include "lua/modules.h"

#include <lua.hpp>

extern "C" {
int luaopen_cjson(lua_State*);
int luaopen_cjson_safe(lua_State*);
int luaopen_lpeg(lua_State*);
int luaopen_socket_core(lua_State*);
}

namespace adit::lua {

// Constant initialisation lets other static initialisers read these.
constinit const NativeModule kLpeg{"lpeg", luaopen_lpeg};
constinit const NativeModule kBit{"bit", luaopen_bit};
constinit const NativeModule kSocketCore{"socket.core", luaopen_socket_core};
constinit const NativeModule kCjson{"cjson", luaopen_cjson};
constinit const NativeModule kCjsonSafe{"cjson.safe", luaopen_cjson_safe};

}  // namespace adit::lua
