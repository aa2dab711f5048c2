#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace adit::base {

/// An enumeration gets names for scene files, scripts and messages from a function beside it:
///
///     constexpr auto EnumNames(Side) { return base::Names<Side>({{"Left", Side::Left}, {"Right", Side::Right}}); }
template <class Enum>
struct EnumName {
    std::string_view name;
    Enum value;
};

template <class Enum, size_t Count>
constexpr std::array<EnumName<Enum>, Count> Names(const EnumName<Enum> (&names)[Count]) {
    return std::to_array(names);
}

template <class Enum>
concept NamedEnum = requires(Enum value) {
    EnumNames(value);
};

/// A value without a name gives its number.
template <NamedEnum Enum>
std::string NameOf(Enum value) {
    for (const auto& entry : EnumNames(value))
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(static_cast<long long>(value));
}

template <NamedEnum Enum>
std::optional<Enum> EnumByName(std::string_view name) {
    for (const auto& entry : EnumNames(Enum{}))
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

}  // namespace adit::base
