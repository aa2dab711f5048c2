/*
 * Scans numbers out of text, fills placeholders, and converts numbers and positions for display.
 * The two number scanners share EndOfDigits() to find where a run stops and ParseRun() to convert
 * it. getTranslate() builds on replaceii(), one placeholder at a time.
 */
#include "game/util/p_util.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/transform.h"

namespace adit::game {
namespace {

constexpr std::string_view kDigits = "0123456789";

size_t EndOfDigits(std::string_view text, size_t start) {
    // A run that reaches the end of the text yields npos, which is cut to the text's size so that
    // callers can subtract.
    return std::min(text.find_first_not_of(kDigits, start), text.size());
}

template <class Number>
Number ParseRun(std::string_view run) {
    // An empty run means that no digits were found and counts as 0; only a run that fails to parse
    // throws.
    const auto number = run.empty() ? Number() : base::ParseNumber<Number>(run);
    if (!number) throw base::Error("\"{}\" is not a number that fits", run);
    return *number;
}

}  // namespace

// Repeated calls walk through a text: "a12b3" from 0 gives 12 and index 3, then 3 and index 5,
// then 0. A minus sign is skipped like other characters, so "-5" gives 5.
int32_t PUtil::transferString2IntFrom(std::string_view text, size_t& searchIndex) {
    if (searchIndex >= text.size()) return 0;
    const size_t start = std::min(text.find_first_of(kDigits, searchIndex), text.size());
    searchIndex = EndOfDigits(text, start);
    return ParseRun<int32_t>(text.substr(start, searchIndex - start));
}

double PUtil::transferString2DoubleFrom(std::string_view text, size_t searchIndex) {
    const size_t start = std::min(text.find_first_of("0123456789.", searchIndex), text.size());
    size_t end = EndOfDigits(text, start);
    // "v1.5.2" gives 1.5, as the second point ends the run.
    if (end < text.size() && text[end] == '.') end = EndOfDigits(text, end + 1);
    return ParseRun<double>(text.substr(start, end - start));
}

std::string PUtil::getTranslate(std::optional<std::string_view> content, std::optional<std::string_view> args) {
    if (!content || !args) return std::string(content.value_or(""));
    std::string result(base::Trim(*content));
    size_t index = 0;
    // Words go in one after another, so a word that itself reads "{1}" is replaced in turn by the
    // next word. Placeholders without a word stay.
    for (const std::string& word : base::Split(base::Trim(*args), ' '))
        result = replaceii(result, fmt::format("{{{}}}", index++), word);
    return result;
}

std::string PUtil::replaceii(std::string_view source, std::string_view flag, std::string_view replacement) {
    // A replacement that is no shorter than the flag can form new flags with its neighbours for ever.
    constexpr size_t kMostGrowingPasses = 8;
    // A shorter replacement shrinks the text in each pass, so its length is enough of a limit:
    // "aabb" without "ab" becomes "ab", then empty.
    const size_t passes = replacement.find(flag) != std::string_view::npos ? 1
                          : replacement.size() < flag.size()               ? source.size()
                                                                           : kMostGrowingPasses;
    std::string result(source);
    for (size_t pass = 0; pass < passes && !flag.empty() && result.find(flag) != std::string::npos; ++pass)
        result = base::ReplaceAll(result, flag, replacement);
    return result;
}

std::string PUtil::num2string(int32_t number) {
    // The table has 11 entries: 10 is still a numeral, while 11 and -1 become digits.
    return number >= 0 && number < std::ssize(ns) ? std::string(ns[number]) : std::to_string(number);
}

bool PUtil::WorldToScreenPoint(const engine::Vector3& position, engine::Vector3& screenPoint) {
    const engine::Handle<engine::Camera> camera = engine::Camera::Main();
    screenPoint = camera->WorldToScreenPoint(position);
    if (screenPoint.z >= 0) return true;

    const engine::Transform& eye = camera->GetTransform();
    const float depth = glm::dot(position - eye.Position(), eye.Forward());
    // The depth is negative here. At -3 the point moves 6 along the viewing direction and ends 3
    // in front, with its sideways offset unchanged.
    screenPoint = camera->WorldToScreenPoint(position - 2 * depth * eye.Forward());
    return false;
}

std::string PUtil::AStringToCString(const device::AndroidObject& text) {
    return text.Call<std::string>("toCharArray");
}

}  // namespace adit::game
