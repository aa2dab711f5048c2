/*
 * Writes a number as text, by a letter with an optional precision or by a pattern of digit signs.
 * Standard::Parse decides between the two: it answers nothing for a pattern, which then goes to
 * WriteByPattern. Apart from hexadecimal, which works on the bits, formatting goes through a
 * Decimal, so scaling and rounding happen on decimal digits and not in binary. Doubles that hold a
 * whole number up to the exact limit take the integer path.
 */
#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "base/error.h"

namespace adit::base {
namespace {

constexpr int kMaxPrecision = 99;
constexpr size_t kMaxPatternSize = 1024;

// The digits of a double that can be trusted. Rounding to them first is what makes 1.005 round to 1.01.
constexpr int kTrustedDigits = 15;

// Up to here a double holds every whole number.
constexpr double kMaxExactWhole = 9007199254740992.0;

/// 0.digits times 10 to the power of `point`. The digits have no zero at either end, so zero has none.
struct Decimal {
    // 12.5 is the digits "125" with point 2, and 0.05 is "5" with point -1.
    bool negative = false;
    std::string digits;
    int point = 0;

    static Decimal Of(int64_t number) {
        // The sign is cut from the text instead of negating the number, since the smallest int64_t
        // has no positive counterpart.
        Decimal decimal{number < 0, std::to_string(number).substr(number < 0 ? 1 : 0)};
        decimal.point = decimal.Size();
        decimal.Tidy();
        return decimal;
    }

    static Decimal Of(double number, bool exact) {
        char buffer[32];
        const auto style = std::chars_format::scientific;
        // The exact form is the shortest that reads back as the same double. The other has one
        // digit before the point and 14 after it, which makes the 15 trusted ones.
        char* end = exact ? std::to_chars(buffer, std::end(buffer), std::abs(number), style).ptr
                          : std::to_chars(buffer, std::end(buffer), std::abs(number), style, kTrustedDigits - 1).ptr;
        char* exponent = std::find(buffer, end, 'e');
        // The exponent grows by one because a Decimal has its point before the first digit:
        // "1.25e+02" becomes "125" with point 3.
        Decimal decimal{number < 0, {buffer, exponent}, std::stoi(std::string(exponent + 1, end)) + 1};
        std::erase(decimal.digits, '.');
        decimal.Tidy();
        return decimal;
    }

    int Size() const { return static_cast<int>(digits.size()); }
    bool IsZero() const { return digits.empty(); }
    std::string Sign() const { return negative ? "-" : ""; }

    void Scale(int powerOfTen) { point += IsZero() ? 0 : powerOfTen; }

    /// Moves the point to after that many digits, and answers the exponent that makes up for it.
    int Normalise(int wholeDigits) {
        // 1234.5 has point 4, so for one whole digit it becomes 1.2345 and the answer is 3.
        const int exponent = IsZero() ? 0 : point - wholeDigits;
        Scale(-exponent);
        return exponent;
    }

    void RoundToDigits(int count) {
        if (count >= Size()) return;
        // The digits carry no sign, so a half goes away from zero. A count of 0 can still round
        // up, as 0.6 does to 1 at no places; a negative count always leaves zero.
        const bool up = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (up) {
            // Trailing nines turn into zeros, which are not stored, and the carry goes to the
            // digit before them. When only nines were left, the number gains a digit: 9.99 at one
            // place keeps "99", which becomes "1" with point 2, so 10.
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        Tidy();
    }

    void RoundToPlaces(int places) { RoundToDigits(point + places); }

    // Starting left of the first digit pads with zeros: 5 with three digits runs from -2 to 1 and
    // gives "005". With `minDigits` 0, a number below one has no whole digits.
    std::string Whole(int minDigits) const { return Range(std::min(point - minDigits, 0), point); }
    // A negative point yields the zeros after the decimal point: 0.05 runs from -1 to 1 and gives
    // "05".
    std::string Fraction(int minDigits) const { return Range(point, std::max(point + minDigits, Size())); }

private:
    std::string Range(int from, int to) const {
        std::string range;
        for (int at = from; at < to; ++at) range += at >= 0 && at < Size() ? digits[at] : '0';
        return range;
    }

    void Tidy() {
        digits.erase(digits.find_last_not_of('0') + 1);
        // Zero also loses its sign and point, so -0.001 at two places is "0.00" and not "-0.00".
        if (IsZero()) *this = {};
    }
};

/// Whether a separator follows the digit that has this many after it.
bool EndsGroup(size_t digitsAfter) {
    // In 1234567 the "1" has six digits after it and the "4" has three, which gives 1,234,567.
    return digitsAfter > 0 && digitsAfter % 3 == 0;
}

std::string Plain(const Decimal& number, int minPlaces, bool grouped = false) {
    std::string text = number.Sign();
    const std::string whole = number.Whole(1);
    for (size_t at = 0; at < whole.size(); ++at) {
        text += whole[at];
        if (grouped && EndsGroup(whole.size() - at - 1)) text += ',';
    }
    const std::string fraction = number.Fraction(minPlaces);
    return fraction.empty() ? text : text + '.' + fraction;
}

std::string Fixed(Decimal number, int places, bool grouped) {
    number.RoundToPlaces(places);
    return Plain(number, places, grouped);
}

std::string Exponent(int exponent, int minDigits, bool plusSign = true) {
    return fmt::format("{}{:0{}}", exponent < 0 ? "-" : plusSign ? "+" : "", std::abs(exponent), minDigits);
}

struct Standard {
    char letter = 'G';  // in upper case
    bool lowerCase = false;
    std::optional<int> precision;

    /// Nothing for a pattern.
    static std::optional<Standard> Parse(std::string_view format) {
        if (format.empty()) return Standard();
        const bool lowerCase = format[0] >= 'a' && format[0] <= 'z';
        Standard standard{lowerCase ? static_cast<char>(format[0] - 'a' + 'A') : format[0], lowerCase};
        if (standard.letter < 'A' || standard.letter > 'Z') return std::nullopt;
        // A letter followed by anything but digits makes a pattern. A lone unknown letter passes
        // here and is refused in Write.
        if (format.find_first_not_of("0123456789", 1) != std::string_view::npos) return std::nullopt;
        for (const char digit : format.substr(1)) {
            standard.precision = standard.precision.value_or(0) * 10 + (digit - '0');
            // Checked after each digit, so a long precision cannot overflow the int.
            if (standard.precision > kMaxPrecision) throw Error("a precision is at most {}", kMaxPrecision);
        }
        return standard;
    }

    bool NeedsWholeNumber() const { return letter == 'D' || letter == 'X'; }

    std::string WriteHexadecimal(int64_t number) const {
        // A negative number shows its bits: 32 of them where that is enough.
        const uint64_t bits = number < 0 && number >= INT32_MIN ? static_cast<uint32_t>(number) : number;
        const int width = std::max(precision.value_or(1), 1);
        return lowerCase ? fmt::format("{:0{}x}", bits, width) : fmt::format("{:0{}X}", bits, width);
    }

    /// `ownDigits` is the general format's precision when none is given.
    std::string Write(Decimal number, int ownDigits) const {
        const char e = lowerCase ? 'e' : 'E';
        switch (letter) {
            case 'D': return number.Sign() + number.Whole(std::max(precision.value_or(1), 1));
            case 'F':
            case 'N': return Fixed(number, precision.value_or(2), letter == 'N');
            // Scaled before it is rounded, so the places count in per cent: 0.1234 gives 12.34%.
            case 'P': number.Scale(2); return Fixed(number, precision.value_or(2), true) + '%';
            case 'E': {
                // Rounding comes before Normalise because a carry can move the point: 9.99 under
                // E1 rounds to 10 and is written as 1.0E+001.
                number.RoundToDigits(precision.value_or(6) + 1);
                const int exponent = number.Normalise(1);
                return Plain(number, precision.value_or(6)) + e + Exponent(exponent, 3);
            }
            case 'G':
            case 'R': {
                // A precision of 0 counts as none, and R ignores the one it is given.
                const int digits = letter == 'G' && precision > 0 ? *precision : ownDigits;
                if (letter == 'G') number.RoundToDigits(digits);
                // With 15 digits, 0.0001 has point -3 and stays plain, while 0.00001 has point -4
                // and becomes 1E-05. At the other end, 1234 under G2 becomes 1.2E+03.
                if (number.point > -4 && number.point <= digits) return Plain(number, 0);
                const int exponent = number.Normalise(1);
                return Plain(number, 0) + e + Exponent(exponent, 2);
            }
            default: throw Error("\"{}\" is not a number format", letter);
        }
    }
};

/// One section of a pattern.
class Pattern {
public:
    /// Reads up to the section's end, and leaves the rest in `text`.
    explicit Pattern(std::string_view& text) {
        while (!text.empty() && text[0] != ';') text.remove_prefix(ReadToken(text));
        // Commas that no whole digit followed divide by a thousand each: "0,," writes 1234567 as
        // 1.
        m_Scale -= 3 * m_OpenCommas;
    }

    bool IsEmpty() const { return m_Tokens.empty(); }

    // Judged after scaling and rounding, so 0.001 counts as zero under "0.00".
    bool ShowsAsZero(Decimal number) const {
        Prepare(number);
        return number.IsZero();
    }

    std::string Write(Decimal number) const {
        const int exponent = Prepare(number);
        const std::string whole = number.Whole(m_MinWhole);
        const std::string fraction = number.Fraction(m_MinPlaces);

        std::string text = number.Sign();
        size_t wholeWritten = 0;
        size_t placesWritten = 0;
        size_t wholeTokensLeft = m_WholeTokens;
        const auto writeWhole = [&] {
            // Leaves one digit for each whole token still to come, so the first token takes the
            // surplus: 1234 under "#-0" gives "123-4". When the number is shorter than the
            // pattern, the first tokens write nothing.
            while (wholeWritten + wholeTokensLeft < whole.size()) {
                text += whole[wholeWritten++];
                if (m_Grouped && EndsGroup(whole.size() - wholeWritten)) text += ',';
            }
        };
        for (const Token& token : m_Tokens) {
            if (token.kind == Kind::Text) {
                text += token.text;
            } else if (token.kind == Kind::WholeDigit) {
                --wholeTokensLeft;
                writeWhole();
            } else if (token.kind == Kind::Point) {
                // Writes the whole digits of a pattern without whole tokens: 12.5 under ".00"
                // gives "12.50".
                writeWhole();
                if (!fraction.empty()) text += '.';
            } else if (token.kind == Kind::Exponent) {
                const auto zeros = static_cast<int>(std::count(token.text.begin(), token.text.end(), '0'));
                text += token.text[0] + Exponent(exponent, zeros, token.text[1] == '+');
            } else if (placesWritten < fraction.size()) {
                text += fraction[placesWritten++];
            }
        }
        return text;
    }

private:
    enum class Kind { Text, WholeDigit, Point, Place, Exponent };

    // The text is a view into the format, so a Pattern must not outlive it.
    struct Token {
        Kind kind;
        std::string_view text;
    };

    /// Answers how many characters it took.
    size_t ReadToken(std::string_view text) {
        const char first = text[0];
        if (first == '\\') {
            m_Tokens.push_back({Kind::Text, text.substr(1, 1)});
            return std::min<size_t>(2, text.size());
        }
        if (first == '\'' || first == '"') {
            // A quote that is never closed runs to the end of the format. The quoted text is taken
            // in one step, so a ";" inside it does not end the section.
            const size_t end = std::min(text.find(first, 1), text.size());
            m_Tokens.push_back({Kind::Text, text.substr(1, end - 1)});
            return std::min(end + 1, text.size());
        }
        if (first == 'E' || first == 'e') {
            const size_t zeros = text.size() > 1 && (text[1] == '+' || text[1] == '-') ? 2 : 1;
            const size_t end = std::min(text.find_first_not_of('0', zeros), text.size());
            // Without a zero after it, the letter falls through and stands for itself.
            if (end > zeros) {
                m_HasExponent = true;
                m_Tokens.push_back({Kind::Exponent, text.substr(0, end)});
                return end;
            }
        }

        if (first == '0' || first == '#') {
            ReadDigit(first == '0');
        } else if (first == '.') {
            if (!std::exchange(m_HasPoint, true)) m_Tokens.push_back({Kind::Point});
        } else if (first == ',') {
            // A comma before the first whole digit or after the point has no effect and is not
            // written.
            if (m_WholeTokens > 0 && !m_HasPoint) ++m_OpenCommas;
        } else {
            if (first == '%') m_Scale += 2;
            m_Tokens.push_back({Kind::Text, text.substr(0, 1)});
        }
        return 1;
    }

    void ReadDigit(bool always) {
        m_Tokens.push_back({m_HasPoint ? Kind::Place : Kind::WholeDigit});
        if (m_HasPoint) {
            ++m_Places;
            // A "0" also forces the places before it, so "0.#0" shows at least two.
            if (always) m_MinPlaces = m_Places;
        } else {
            ++m_WholeTokens;
            // From the first "0" on, every whole digit is shown, so "0##" writes 7 as 007.
            if (always || m_MinWhole > 0) ++m_MinWhole;
            // A digit after the commas makes them group, and they no longer scale.
            if (std::exchange(m_OpenCommas, 0) > 0) m_Grouped = true;
        }
    }

    /// Scales and rounds the number, and answers its exponent.
    int Prepare(Decimal& number) const {
        number.Scale(m_Scale);
        // With an exponent the pattern fixes the number of significant digits: 12345 under
        // "0.00E+00" keeps three and becomes 1.23E+04. Otherwise only the places limit the digits.
        number.RoundToDigits((m_HasExponent ? m_WholeTokens : number.point) + m_Places);
        return m_HasExponent ? number.Normalise(m_WholeTokens) : 0;
    }

    std::vector<Token> m_Tokens;
    int m_WholeTokens = 0;
    int m_MinWhole = 0;
    int m_Places = 0;
    int m_MinPlaces = 0;
    int m_Scale = 0;
    int m_OpenCommas = 0;  // no digit has followed them yet
    bool m_HasPoint = false;
    bool m_HasExponent = false;
    bool m_Grouped = false;
};

std::string WriteByPattern(Decimal number, std::string_view format) {
    if (format.size() > kMaxPatternSize) throw Error("a number format has at most {} characters", kMaxPatternSize);
    const auto nextSection = [&] {
        Pattern section(format);
        if (!format.empty()) format.remove_prefix(1);
        return section;
    };
    // Each call takes its section off the front of `format`, so the order of these three matters.
    // A missing section comes out empty.
    const Pattern positive = nextSection();
    const Pattern negative = nextSection();
    const Pattern zero = nextSection();

    const bool ownSign = number.negative && !negative.IsEmpty();
    const Pattern& section = ownSign ? negative : positive;
    // A number that its own section would show as zero goes to the zero section, or else to the
    // positive one: -0.001 under "0.00;(0.00)" gives "0.00".
    if (section.ShowsAsZero(number)) return (zero.IsEmpty() ? positive : zero).Write({});
    // The negative section brings its own sign: -5 under "0;(0)" gives "(5)".
    if (ownSign) number.negative = false;
    return section.Write(number);
}

}  // namespace

std::string FormatInteger(int64_t number, std::string_view format) {
    if (format.empty()) return std::to_string(number);
    const std::optional<Standard> standard = Standard::Parse(format);
    if (!standard) return WriteByPattern(Decimal::Of(number), format);
    // An int64_t has at most 19 digits, so with this limit a G without precision never turns to an
    // exponent.
    return standard->letter == 'X' ? standard->WriteHexadecimal(number)
                                   : standard->Write(Decimal::Of(number), kMaxPrecision);
}

std::string FormatNumber(double number, std::string_view format) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    if (std::abs(number) <= kMaxExactWhole && number == std::trunc(number))
        return FormatInteger(static_cast<int64_t>(number), format);

    const std::optional<Standard> standard = Standard::Parse(format);
    if (!standard) return WriteByPattern(Decimal::Of(number, false), format);
    if (standard->NeedsWholeNumber()) throw Error("the format \"{}\" needs a whole number, not {}", format, number);
    // R writes 0.1 + 0.2 as 0.30000000000000004, where the trusted digits give 0.3.
    const bool exact = standard->letter == 'R' || (standard->letter == 'G' && standard->precision > kTrustedDigits);
    return standard->Write(Decimal::Of(number, exact), kTrustedDigits);
}

}  // namespace adit::base
