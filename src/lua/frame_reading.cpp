/*
 * Finds what a read was made on through public debug calls alone, which lets the probe check its
 * raw readings against it.
 */
#include "lua/frame_reading.h"

#include <array>
#include <string_view>

namespace adit::lua::detail {
bool frame::PushRead(lua_State* state, const Read& read) {
    lua_Debug frame;
    if (read.kind == Read::None || !lua_getstack(state, 1, &frame)) return false;
    // Registers count from 0 and locals from 1, so register 0 is local 1.
    if (read.kind == Read::Register) return lua_getlocal(state, &frame, read.number + 1) != nullptr;
    if (!lua_getinfo(state, "f", &frame)) return false;
    lua_getfenv(state, -1);
    // Drops the function from under its environment, leaving one pushed value.
    lua_remove(state, -2);
    return true;
}

}  // namespace adit::lua::detail
