#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

// Scripts and files may set any number, also an infinite one or one that is none. These make it safe to use.
namespace adit::engine {

/// Unlike std::clamp this gives `low` for what is not a number.
template <std::floating_point Real>
constexpr Real Within(Real value, Real low, Real high) {
    return value > low ? (value < high ? value : high) : low;
}

/// Sorting needs an order, which a value that is not a number would break.
inline float Sortable(float value) {
    return std::isnan(value) ? 0 : value;
}

/// The nearest whole number that the type holds. What is not a number gives 0.
template <std::integral Whole>
requires(sizeof(Whole) <= 4) Whole Nearest(double value) {
    using Limits = std::numeric_limits<Whole>;
    if (std::isnan(value)) return 0;
    return static_cast<Whole>(std::clamp<double>(std::round(value), Limits::min(), Limits::max()));
}

}  // namespace adit::engine
