#include <cstdlib>

#include "lua/vm_layout.h"

namespace {

// With ADIT_PUBLIC_STACK set, the program's tests read every argument through the VM's public interface alone.
[[maybe_unused]] const bool kPublicStack = [] {
    if (std::getenv("ADIT_PUBLIC_STACK")) adit::lua::detail::UseLayouts(false);
    return true;
}();

}  // namespace
