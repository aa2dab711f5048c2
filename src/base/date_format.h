#pragma once

#include <string>
#include <string_view>

#include "base/date_time.h"

namespace adit::base {

/// Writes the clock reading as it is, with no zone conversion and with English names.
///
///     yyyy yy y          year                     HH H, hh h    hour of 24, of 12
///     MM M, MMM MMMM     month, its name          mm m, ss s    minute, second
///     dd d, ddd dddd     day, the weekday's name  tt t          AM or PM
///     f to fffffff       fraction of the second   F to FFFFFFF  the same without its closing zeros
///
/// Text in quotes, a character after a backslash and every other character stand as they are. A pattern of one letter
/// names a whole layout (d D f F g G m M o O r R s t T u y Y), such as "s" for 2024-03-05T14:07:09; the empty pattern
/// is "G", and "%d" is the day alone. A malformed pattern, or a date outside the years 1 to 9999, is an error.
std::string FormatDateTime(DateTime time, std::string_view pattern);

/// Reads a date, year first (2024-03-05, 2024/3/5, 2024.3.5) or month first (03/05/2024). After a blank or a "T" may
/// come a time (14:07, 14:07:09, 14:07:09.042), then AM or PM, then a zone (Z, +08:00), which is not applied.
/// Anything else, and a date or time that does not exist, is an error.
DateTime ParseDateTime(std::string_view text);

}  // namespace adit::base
