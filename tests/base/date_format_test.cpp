/*
 * Checks FormatDateTime and ParseDateTime against fixed moments. A DateTime counts ticks of a
 * ten-millionth of a second from the start of year 1, and FromUnixMilliseconds turns the Unix
 * times of the tables into such counts. Expected values are mostly written as distances from
 * kMoment or kMidnight.
 */
#include "base/date_format.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace adit::base {
namespace {

constexpr DateTime FromUnixMilliseconds(int64_t milliseconds) {
    return {DateTime::UnixEpoch().ticks + milliseconds * DateTime::kTicksPerMillisecond};
}

// Tuesday 5 March 2024, 14:07:09.042
constexpr int64_t kMoment = 1'709'647'629'042;
// The start of the same day: kMoment less 50,829,042 ms, which is 14:07:09.042.
constexpr int64_t kMidnight = 1'709'596'800'000;

TEST(DateFormat, WritesFieldsLiteralsAndLayouts) {
    // The letter F drops trailing zeros, and the point as well when nothing is left: .042 cut to
    // one digit is 0, so "ss.F" gives "09". A lone letter names a whole layout, and "%" makes it a
    // field again.
    const std::pair<const char*, const char*> rows[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "2024-03-05 14:07:09.042"},
        {"yyyyMMddHHmmss", "20240305140709"},
        {"yy/M/d h:m:s tt", "24/3/5 2:7:9 PM"},
        {"ddd dddd MMM MMMM", "Tue Tuesday Mar March"},
        {"yyyy年M月d日", "2024年3月5日"},
        {"'day' d \\d \"s\"", "day 5 d s"},
        {"ss.FFFFF|ss.F|fffffff", "09.042|09|0420000"},
        {"%d", "5"},
        {"s", "2024-03-05T14:07:09"},
        {"", "03/05/2024 14:07:09"},
    };
    for (const auto& [pattern, text] : rows) EXPECT_EQ(FormatDateTime(FromUnixMilliseconds(kMoment), pattern), text);

    EXPECT_EQ(FormatDateTime({0}, "yyyy-MM-dd dddd hh tt"), "0001-01-01 Monday 12 AM");
    EXPECT_EQ(FormatDateTime(FromUnixMilliseconds(-1), "o"), "1969-12-31T23:59:59.9990000");
}

TEST(DateFormat, RefusesMalformedPatternsAndDatesOutOfRange) {
    for (const char* pattern : {"'open", "dd\\", "dd%", "ffffffff", "x"})
        EXPECT_THROW(FormatDateTime({0}, pattern), Error) << pattern;

    const DateTime last = ParseDateTime("9999-12-31 23:59:59.9999999");
    EXPECT_EQ(FormatDateTime(last, "s"), "9999-12-31T23:59:59");
    EXPECT_THROW(FormatDateTime({last.ticks + 1}, "s"), Error);
    EXPECT_THROW(FormatDateTime({-1}, "s"), Error);
}

TEST(DateFormat, ParsesTheClockReading) {
    // The offset +08:00 is read but not applied, as the clock reading is what counts. Digits after
    // the seventh decimal are dropped. The row without seconds lies 9,042 ms before kMoment.
    const std::pair<const char*, int64_t> rows[] = {
        {"2024-03-05 14:07:09.042", kMoment},        {"2024-03-05T14:07:09.04200000009Z", kMoment},
        {"2024-03-05T14:07:09+08:00", kMoment - 42}, {" 2024/3/5  2:07 PM ", kMoment - 9042},
        {"03/05/2024 12:00:00 AM", kMidnight},       {"2024.03.05", kMidnight},
        {"2024-02-29", kMidnight - 5 * 86'400'000},
    };
    for (const auto& [text, milliseconds] : rows)
        EXPECT_EQ(ParseDateTime(text).ticks, FromUnixMilliseconds(milliseconds).ticks) << text;

    // Among the refused are a leap day in 2023, mixed separators, hour 24, and 13 together with
    // PM.
    for (const char* text : {"", "soon", "2023-02-29", "2024-13-01", "0000-01-01", "2024-03/05", "24-03-05",
                             "2024-03-05 24:00", "2024-03-05 13:00 PM", "2024-03-05T", "2024-03-05 14:07:09 x"})
        EXPECT_THROW(ParseDateTime(text), Error) << text;
}

}  // namespace
}  // namespace adit::base
