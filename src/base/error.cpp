#include "base/error.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace adit::base {

std::string TraceOf(const std::exception& failure) {
    const auto* error = dynamic_cast<const Error*>(&failure);
    return error ? error->Trace() : std::string();
}

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    std::string name = demangled ? demangled.get() : type.name();
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace adit::base
