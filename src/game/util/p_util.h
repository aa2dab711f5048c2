#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "device/android.h"
#include "engine/maths.h"

namespace adit::game {

/// Digit runs, placeholders and other small conversions.
struct PUtil {
    static constexpr char blankChar[] = {' '};

    /// The Chinese numerals from 0 to 10.
    static constexpr std::string_view ns[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

    /// The first run of digits at or after the index, which is left just behind it; 0 when there is none. A run that
    /// does not fit is an error.
    static int32_t transferString2IntFrom(std::string_view text, size_t& searchIndex);

    /// The same for a run with at most one ".".
    static double transferString2DoubleFrom(std::string_view text, size_t searchIndex);

    /// Puts the words of `args` in the place of {0}, {1} and so on.
    static std::string getTranslate(std::optional<std::string_view> content, std::optional<std::string_view> args);

    /// Replaces until no flag is left; only once when the replacement itself contains it.
    static std::string replaceii(std::string_view source, std::string_view flag, std::string_view replacement);

    /// The Chinese numeral from 0 to 10, and otherwise digits.
    static std::string num2string(int32_t number);

    /// Through the main camera. False for a position behind it, which is mirrored to the front to get its point.
    static bool WorldToScreenPoint(const engine::Vector3& position, engine::Vector3& screenPoint);

    static std::string AStringToCString(const device::AndroidObject& text);
};

}  // namespace adit::game
