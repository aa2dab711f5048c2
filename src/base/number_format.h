#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adit::base {

// A number format is a letter of either case with an optional precision up to 99:
//
//   D  whole number, padded with zeros     X  whole number in hexadecimal     E  with an exponent
//   F  fixed point                         N  fixed point, in groups          P  per cent
//   G  the shorter of F and E, the default R  like G, but reads back exactly
//
// or a pattern such as "#,##0.00": "0" is a digit, "#" a digit where needed, "." the point, and "%" multiplies by 100.
// A "," between digits groups them, and each one just before the point divides by 1000. "E+00" adds an exponent. Other
// characters stand for themselves, as does anything in quotes or after "\". With ";" a pattern has sections for
// positive numbers, negative ones and zero.
//
// Halves are rounded away from zero. An unknown letter is an error, and so is D or X for a number that is not whole.

std::string FormatInteger(int64_t number, std::string_view format = {});
std::string FormatNumber(double number, std::string_view format = {});

}  // namespace adit::base
