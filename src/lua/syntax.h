#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace adit::lua {

/// Compiles a script without running it. One that does not compile is an error that begins with its name and the line.
void CheckSyntax(std::string_view text, const std::string& name);

struct LiteralRequire {
    std::string module;
    int line = 0;
};

/// The modules that a script requires by a name written out, as `require "a.b"` or `require("a.b")`, outside its
/// comments and strings.
std::vector<LiteralRequire> LiteralRequires(std::string_view text);

/// The libraries that a VM holds before any script runs: `string`, `bit`, `jit` and the like.
std::vector<std::string> StandardModules();

}  // namespace adit::lua
