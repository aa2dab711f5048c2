/*
 * Turns tick counts into text by a pattern, and text back into tick counts. FormatDateTime checks
 * the range, lets ExpandLayout replace a one-letter pattern by its full layout, and has a
 * DateWriter walk that pattern run by run. ParseDateTime has a DateReader consume the text from
 * the front: date, optional time, optional zone, and then nothing more. Both work from the same
 * day for tick zero, and both throw on input they cannot take.
 */
#include "base/date_format.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "base/error.h"
#include "base/text.h"

namespace adit::base {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kTicksPerDay = 24 * DateTime::kTicksPerHour;
// One second is 10,000,000 ticks, so seven digits express a tick exactly.
constexpr size_t kFractionDigits = 7;
constexpr chrono::sys_days kFirstDay = chrono::year(1) / 1 / 1;
// The first day past the range, so comparisons with it exclude it.
constexpr chrono::sys_days kEndDay = chrono::year(10000) / 1 / 1;

// Indexed by month less one. The first three letters of a name also serve as its short form, here
// and for the weekdays.
constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
// Sunday comes first because c_encoding() counts it as 0.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

struct Layout {
    // Each character here names the pattern by itself. Both cases share an entry only where they
    // mean the same layout; d and D do not.
    std::string_view letters;
    std::string_view pattern;
};

constexpr Layout kLayouts[] = {
    {"d", "MM/dd/yyyy"},
    {"D", "dddd, dd MMMM yyyy"},
    {"f", "dddd, dd MMMM yyyy HH:mm"},
    {"F", "dddd, dd MMMM yyyy HH:mm:ss"},
    {"g", "MM/dd/yyyy HH:mm"},
    {"G", "MM/dd/yyyy HH:mm:ss"},
    {"mM", "MMMM dd"},
    {"oO", "yyyy-MM-ddTHH:mm:ss.fffffff"},
    {"rR", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
    {"s", "yyyy-MM-ddTHH:mm:ss"},
    {"t", "HH:mm"},
    {"T", "HH:mm:ss"},
    {"u", "yyyy-MM-dd HH:mm:ssZ"},
    {"yY", "yyyy MMMM"},
};

std::string_view ExpandLayout(std::string_view pattern) {
    // Two characters or more are already a pattern, which is why %d reaches the writer as the day
    // alone instead of becoming the layout d.
    if (pattern.size() > 1) return pattern;
    const char letter = pattern.empty() ? 'G' : pattern.front();
    for (const Layout& layout : kLayouts)
        if (layout.letters.find(letter) != std::string_view::npos) return layout.pattern;
    throw Error("\"{}\" is not a date pattern", pattern);
}

class DateWriter {
public:
    // Division and remainder split the ticks into day and time of day. They must not be negative,
    // since both round toward zero; FormatDateTime sees to that.
    explicit DateWriter(DateTime time)
        : m_Day(kFirstDay + chrono::days(time.ticks / kTicksPerDay)), m_TimeOfDay(time.ticks % kTicksPerDay) {}

    std::string Write(std::string_view pattern) {
        for (size_t at = 0; at < pattern.size();) {
            const char letter = pattern[at++];
            if (letter == '\'' || letter == '"') {
                // Looks for the same kind of quote that opened the text, so the other kind may
                // stand inside it.
                const size_t end = pattern.find(letter, at);
                if (end == std::string_view::npos) throw Error("A quote is not closed in the date pattern {}", pattern);
                m_Text += pattern.substr(at, end - at);
                at = end + 1;
            } else if (letter == '\\' || letter == '%') {
                // Both characters need a successor. After '%' it is a field of length one, and
                // after a backslash it is plain text.
                if (at == pattern.size()) throw Error("The date pattern {} ends too early", pattern);
                if (letter == '%')
                    Field(pattern[at++], 1);
                else
                    m_Text += pattern[at++];
            } else {
                // The run's first letter is already consumed, hence the added one: for yyyy-MM, at
                // is 1 and end is 4, which gives a count of 4.
                const size_t end = std::min(pattern.find_first_not_of(letter, at), pattern.size());
                Field(letter, end - at + 1);
                at = end;
            }
        }
        // The text is moved out, so a writer serves for one call.
        return std::move(m_Text);
    }

private:
    void Field(char letter, size_t count) {
        const chrono::year_month_day date(m_Day);
        const int year = static_cast<int>(date.year());
        const auto month = static_cast<unsigned>(date.month());
        const int64_t second = m_TimeOfDay / DateTime::kTicksPerSecond;
        const int64_t hour = second / 3600;
        // Clock fields have no longer form, so HHH writes the same as HH.
        const size_t width = std::min<size_t>(count, 2);

        switch (letter) {
            // One or two letters give the year within its century, more give it whole: 2005 is 5
            // for y, 05 for yy and 2005 for yyyy.
            case 'y': return Number(count <= 2 ? year % 100 : year, count);
            case 'M': return count <= 2 ? Number(month, count) : Name(kMonths[month - 1], count);
            case 'd':
                return count <= 2 ? Number(static_cast<unsigned>(date.day()), count)
                                  : Name(kWeekdays[chrono::weekday(m_Day).c_encoding()], count);
            case 'H': return Number(hour, width);
            // Maps 0 to 12, 12 to 12 and 13 to 1, so that no hour reads as zero.
            case 'h': return Number((hour + 11) % 12 + 1, width);
            case 'm': return Number(second / 60 % 60, width);
            case 's': return Number(second % 60, width);
            case 'f':
            case 'F': return Fraction(count, letter == 'F');
            // Appends the first one or two characters, so t gives A or P.
            case 't': m_Text.append(hour < 12 ? "AM" : "PM", width); return;
            // Separators and unknown letters land here and are written as often as they stood in
            // the run.
            default: m_Text.append(count, letter);
        }
    }

    // The width is a minimum filled with zeros; a longer number is not cut.
    void Number(int64_t number, size_t width) { m_Text += fmt::format("{:0{}}", number, width); }
    void Name(std::string_view name, size_t count) { m_Text += count == 3 ? name.substr(0, 3) : name; }

    void Fraction(size_t count, bool trimmed) {
        if (count > kFractionDigits) throw Error("A date has {} digits of fraction at most", kFractionDigits);
        // Digits are cut, not rounded. With 42 ms the remainder is 420000, padded to 0420000, so
        // fff gives 042.
        std::string digits = fmt::format("{:07}", m_TimeOfDay % DateTime::kTicksPerSecond).substr(0, count);
        if (trimmed) digits.erase(digits.find_last_not_of('0') + 1);
        // Only the trimmed form can end up empty. On a whole second ss.FFF then loses its point
        // too, giving 09 and not "09." at the end.
        if (digits.empty() && m_Text.ends_with('.')) m_Text.pop_back();
        m_Text += digits;
    }

    chrono::sys_days m_Day;
    int64_t m_TimeOfDay;
    std::string m_Text;
};

class DateReader {
public:
    // Trimming matters to Read, which takes a blank after the date as the promise of a time. The
    // untrimmed text is kept for the error message.
    explicit DateReader(std::string_view text) : m_Text(text), m_Rest(Trim(text)) {}

    DateTime Read() {
        int64_t ticks = (Date() - kFirstDay).count() * kTicksPerDay;
        // A date alone stands for midnight. Once a "T" or a blank is taken, a time must follow.
        if (Skip("T") || SkipBlanks()) {
            ticks += TimeOfDay();
            SkipZone();
        }
        Require(m_Rest.empty());
        return {ticks};
    }

private:
    chrono::sys_days Date() {
        // Four leading digits mean year, month, day; one or two mean month, day, year.
        const bool yearFirst = DigitsAhead() == 4;
        const int first = Number(1, yearFirst ? 4 : 2);
        const std::string_view separator = m_Rest.substr(0, 1);
        Require(Skip("-") || Skip("/") || Skip("."));
        const int second = Number(1, 2);
        // The second separator must repeat the first, so 2024-03/05 is refused.
        Require(Skip(separator));
        const int third = yearFirst ? Number(1, 2) : Number(4, 4);

        const auto date = yearFirst ? chrono::year(first) / second / third : chrono::year(third) / first / second;
        // ok() refuses days such as 30 February, but accepts the year 0, which lies before tick
        // zero and needs its own test.
        Require(date.ok() && date.year() >= chrono::year(1));
        return date;
    }

    int64_t TimeOfDay() {
        int hour = Number(1, 2);
        Require(Skip(":"));
        const int minute = Number(1, 2);
        int second = 0;
        int64_t fraction = 0;
        if (Skip(":")) {
            second = Number(1, 2);
            if (Skip(".")) fraction = Fraction();
        }

        SkipBlanks();
        const bool afternoon = Skip("PM") || Skip("pm");
        if (afternoon || Skip("AM") || Skip("am")) {
            Require(hour <= 12);
            // The remainder turns 12 AM into 0 and keeps 12 PM at 12, while 2 PM becomes 14.
            hour = hour % 12 + (afternoon ? 12 : 0);
        }
        Require(hour < 24 && minute < 60 && second < 60);
        return (hour * 3600 + minute * 60 + second) * DateTime::kTicksPerSecond + fraction;
    }

    int64_t Fraction() {
        const size_t count = DigitsAhead();
        Require(count > 0);
        int64_t ticks = 0;
        // Missing digits count as zeros: .042 becomes 0420000, which is 420,000 ticks or 42 ms.
        // Digits after the seventh are skipped without rounding.
        for (size_t i = 0; i < kFractionDigits; ++i) ticks = ticks * 10 + (i < count ? m_Rest[i] - '0' : 0);
        m_Rest.remove_prefix(count);
        return ticks;
    }

    void SkipZone() {
        SkipBlanks();
        if (Skip("Z") || !(Skip("+") || Skip("-"))) return;
        // Accepts +8, +0800 and, with the next step, +08:00. The values are read only to get past
        // them.
        Number(1, 4);
        if (Skip(":")) Number(2, 2);
    }

    size_t DigitsAhead() const { return std::min(m_Rest.find_first_not_of("0123456789"), m_Rest.size()); }

    // Takes the whole run of digits or fails, so a run that is too long is not split. The callers
    // allow four digits at most, which keeps the int from overflowing.
    int Number(size_t fewestDigits, size_t mostDigits) {
        const size_t count = DigitsAhead();
        Require(count >= fewestDigits && count <= mostDigits);
        int number = 0;
        for (const char digit : m_Rest.substr(0, count)) number = number * 10 + (digit - '0');
        m_Rest.remove_prefix(count);
        return number;
    }

    bool Skip(std::string_view expected) {
        if (!m_Rest.starts_with(expected)) return false;
        m_Rest.remove_prefix(expected.size());
        return true;
    }

    bool SkipBlanks() {
        bool skipped = false;
        while (Skip(" ")) skipped = true;
        return skipped;
    }

    void Require(bool condition) const {
        if (!condition) throw Error("\"{}\" is not a date and time", m_Text);
    }

    std::string_view m_Text;
    std::string_view m_Rest;
};

}  // namespace

std::string FormatDateTime(DateTime time, std::string_view pattern) {
    // Whole days are compared, so the last tick of the year 9999 still passes. DateWriter depends
    // on this check and makes none itself.
    if (time.ticks < 0 || time.ticks / kTicksPerDay >= (kEndDay - kFirstDay).count())
        throw Error("The date is outside the years 1 to 9999");
    return DateWriter(time).Write(ExpandLayout(pattern));
}

DateTime ParseDateTime(std::string_view text) {
    return DateReader(text).Read();
}

}  // namespace adit::base
