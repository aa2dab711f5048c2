#pragma once

#include <lua.hpp>

// How the binding's Lua reads a property of a host object without a call of its own, in the two ways that the
// interpreter takes: through an object's own metatable, and through its class's table of methods.
namespace adit::lua::detail {

// For an object that is one of a kind, which has a metatable of its own. propertyIndex(getters) indexes a class's
// getters by their names, and propertyIndex(setters, true) its setters, and ownProperties(object, index, find) gives
// the `__index` of that object's properties: it reads a getter's property itself, and leaves any other key to find(_,
// key).
int PropertyIndexOf(lua_State* stack);
int OwnPropertiesOf(lua_State* stack);

// indexThroughFrame(index, members, metatable, find) gives the `__index` of a class's table of methods, `members`, for
// the interpreter: it reads a property of the object of `metatable` that the read was made on, and leaves any other
// case to find(object, key), with no object when none can be found.
int IndexThroughFrameOf(lua_State* stack);

// seeingHooks(sethook, setHooked) gives debug.sethook, which tells setHooked whether a call hook is set from now on
// before the VM hears of it. Such a hook runs after a read and before its `__index`, and may assign the register that
// names the object. Neither function runs under the hook that was set before, so that a hook sees the calls that it
// saw.
int SeeingHooksOf(lua_State* stack);

// newIndexBySetters(propertyIndex(setters, true), metatable, newIndex) gives the `__newindex` of a class's objects for
// the interpreter: it calls a setter that has a body of its own for the object of `metatable` itself, and leaves any
// other case to newIndex(object, key, value, level), which names the script's place at that level in its errors.
int NewIndexBySettersOf(lua_State* stack);

/// Whether the function is such an `__index` or `__newindex`, which the script's own code lies below.
bool IsPropertyAccess(lua_CFunction function);

}  // namespace adit::lua::detail
