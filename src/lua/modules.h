#pragma once

#include <string_view>

struct lua_State;

namespace adit::lua {

/// A module that is linked into the program. Its opener leaves the module's table on the stack.
struct NativeModule {
    std::string_view name;
    int (*open)(lua_State* stack);
};

extern const NativeModule kLpeg;
extern const NativeModule kBit;
extern const NativeModule kSocketCore;
extern const NativeModule kCjson;
extern const NativeModule kCjsonSafe;

}  // namespace adit::lua
