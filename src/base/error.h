#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include <fmt/core.h>

namespace adit::base {

/// The host's exception. With one argument the text stands as it is; with more it is a format.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : std::runtime_error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}

    /// Where the failure happened, when that is known. A script error knows.
    virtual std::string Trace() const { return {}; }
};

std::string TraceOf(const std::exception& failure);

/// The name of a C++ type without its namespaces, for messages.
std::string TypeName(const std::type_info& type);

}  // namespace adit::base
