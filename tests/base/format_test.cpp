/*
 * Checks the text formatting helpers: placeholders filled from a list of values, numbers written
 * by letter or by pattern, and strings measured in UTF-16 units. The tables pair a format with its
 * exact output. CompositeFormat passes the part after the colon on to number formatting, so a bad
 * number format fails there too.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "base/composite_format.h"
#include "base/error.h"
#include "base/number_format.h"
#include "base/utf16.h"

namespace adit::base {
namespace {

TEST(CompositeFormat, FillsAlignsAndKeepsDoubledBraces) {
    const std::vector<FormatValue> values = {"矿石", 7, 2.5, true, {}};
    const std::pair<std::string, std::string> rows[] = {
        {"{1} x {0}, {1}", "7 x 矿石, 7"},
        {"{2}|{3}|{4}|", "2.5|True||"},
        {"[{0,4}][{0,-4}][{0,1}]", "[  矿石][矿石  ][矿石]"},
        {"{2 , 6:f2}{0:X2}{1:}", "  2.50矿石7"},
        {"{{{1:D2}}} {{0}}", "{07} {0}"},
    };
    for (const auto& [format, expected] : rows) EXPECT_EQ(CompositeFormat(format, values), expected);
}

TEST(CompositeFormat, ABadOrBoundlessFormatIsAnError) {
    for (const char* format : {"{", "}", "{0", "{}", "{a}", "{-1}", "{1}", "{0,}", "{0x}", "{0:{0}}", "{0:Q}", "{0:D}",
                               "{0:F100}", "{0,2000000000}", "{0,18446744073709551615}", "{99999999999999999999999}"})
        EXPECT_THROW(CompositeFormat(format, {1.5}), Error) << format;

    std::string many;
    // Each placeholder is acceptable alone, but together they would make about 10 GB, so the total
    // length has to be limited as well.
    for (int i = 0; i < 10'000; ++i) many += "{0}";
    EXPECT_THROW(CompositeFormat(many, {std::string(1 << 20, 'x')}), Error);
}

TEST(NumberFormat, WritesLettersAndPatterns) {
    // Rounding goes by the decimal digits and away from zero: 1.005 gives 1.01 although the stored
    // double lies slightly below it. A result that rounds to zero loses its minus sign and, in a
    // pattern with sections, uses the third: -0.2 gives "none". An empty second section falls back
    // to the first with a minus. Each comma before the point divides by 1000, so 1250000 becomes
    // 1.25 and then 1.3M.
    const std::tuple<double, std::string, std::string> rows[] = {
        {3, "", "3"},
        {-0.0, "", "0"},
        {9007199254740991, "", "9007199254740991"},
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.0001, "", "0.0001"},
        {-0.000012, "", "-1.2E-05"},
        {1e21, "", "1E+21"},
        {NAN, "f2", "NaN"},
        {12345, "G3", "1.23E+04"},
        {1.005, "f2", "1.01"},
        {9.996, "F", "10.00"},
        {-0.004, "F2", "0.00"},
        {0.006, "F2", "0.01"},
        {2.5, "F0", "3"},
        {-1234567.5, "N0", "-1,234,568"},
        {0.1234, "P1", "12.3%"},
        {1234.5, "E", "1.234500E+003"},
        {-0.0099999, "e2", "-1.00e-002"},
        {-7, "D3", "-007"},
        {10, "X2", "0A"},
        {-2, "x", "fffffffe"},
        {0.25, "0.0", "0.3"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#.##", ".5"},
        {12.5, ".00", "12.50"},
        {3, "0.##", "3"},
        {5, "00", "05"},
        {0.05, "0.0#", "0.05"},
        {0.256, "0.#%", "25.6%"},
        {1250000, "0,,.0M", "1.3M"},
        {123456, "00-00", "1234-56"},
        {5, "'#'0\\%", "#5%"},
        {9999, "0.0e+00", "1.0e+04"},
        {-5, "+0;(0);none", "(5)"},
        {-0.2, "+0;(0);none", "none"},
        {-5, "0;;none", "-5"},
    };
    for (const auto& [number, format, expected] : rows) EXPECT_EQ(FormatNumber(number, format), expected) << format;
    // The magnitude of this value does not fit in int64_t, so simply negating it would overflow.
    EXPECT_EQ(FormatInteger(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
}

TEST(Utf16, MeasuresCutsAndConvertsInUnits) {
    // Six units: one each for a, 矿, the broken byte and z, and two for the emoji. A cut through
    // the emoji leaves U+FFFD for its half, while the broken byte is copied unchanged by
    // Utf16Substring and replaced only by ToUtf16.
    const std::string text = "a矿😀\xE7z";
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(Utf16Substring(text, 1, 4), "矿😀\xE7");
    EXPECT_EQ(Utf16Substring(text, 1, 2), "矿\uFFFD");
    EXPECT_EQ(Utf16Substring(text, 3, 1), "\uFFFD");
    EXPECT_EQ(Utf16Substring(text, 3, 0), "");
    EXPECT_EQ(Utf16Substring(text, 6, 0), "");
    // Start 6 is allowed with length 0, but 7 is past the end. In the last pair start + length
    // would overflow, so the range has to be checked without that sum.
    for (const auto& [start, length] : {std::pair<int64_t, int64_t>{-1, 1}, {0, -1}, {5, 2}, {7, 0}, {1, INT64_MAX}})
        EXPECT_THROW(Utf16Substring(text, start, length), Error);

    const std::u16string units = ToUtf16(text);
    EXPECT_TRUE(units == u"a矿😀\uFFFDz");
    EXPECT_EQ(FromUtf16(units), "a矿😀\uFFFDz");
    EXPECT_EQ(FromUtf16(units.substr(0, 3)), "a矿\uFFFD");
}

}  // namespace
}  // namespace adit::base
