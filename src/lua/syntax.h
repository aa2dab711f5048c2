#pragma once

#include <string>
#include <string_view>

namespace adit::lua {

/// Compiles a script without running it. One that does not compile is an error that begins with its name and the line.
void CheckSyntax(std::string_view text, const std::string& name);

}  // namespace adit::lua
