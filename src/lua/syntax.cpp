#include "lua/syntax.h"

#include <memory>

#include <lua.hpp>

#include "base/error.h"

namespace adit::lua {

void CheckSyntax(std::string_view text, const std::string& name) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    if (!state) throw std::bad_alloc();

    // The compiler would shorten a long name, so it gets none.
    if (luaL_loadbufferx(state.get(), text.data(), text.size(), "=", "t") == 0) return;
    const std::string_view reason = lua_tostring(state.get(), -1);
    throw base::Error("{}{}{}", name, reason.starts_with(':') ? "" : ": ", reason);
}

}  // namespace adit::lua
