/*
 * Shows a stopped launch's error as rows of text that can be scrolled. Two subscriptions, made in
 * the constructor, drive it: one turns keys and wheel into a new m_Back, the other paints and lays
 * the rows out again when the picture's size or m_Back has changed. The layout in turn sets
 * m_MostBack and m_Page, which bound and pace the next input. Until a first layout has found
 * something to scroll, input therefore moves nothing.
 */
#include "app/error_screen.h"

#include <algorithm>
#include <array>

#include "engine/application.h"
#include "engine/render/input.h"
#include "engine/render/painter.h"
#include "engine/ui/font.h"
#include "engine/ui/immediate_label.h"
#include "engine/ui/text_block.h"

namespace adit::app {
namespace {

constexpr std::string_view kHeading = "The launch stopped on an error. Escape or closing the window ends the program.";
constexpr std::string_view kScrolling =
    " The arrow keys, Page Up, Page Down, Home, End and the wheel scroll what is left out.";

/// How many lines a notch of the wheel scrolls.
constexpr int kWheelLines = 3;

constexpr engine::Color kBackground{0.1f, 0.02f, 0.02f, 1};
constexpr engine::Color kMarkerColor{1, 0.75f, 0.3f, 1};

std::string LeftOut(int count, std::string_view where) {
    return fmt::format("\u2026 {} line{} {}; the log holds the whole error \u2026", count, count == 1 ? "" : "s",
                       where);
}

}  // namespace

// Both texts are copied, so the failure need not outlive the constructor. The callbacks hold this
// object's address, so it must stay where it was made.
ErrorScreen::ErrorScreen(const LaunchFailure& failure)
    : m_Message(failure.message),
      m_Trace(failure.trace),
      m_Input(engine::Application::Instance().On(engine::Phase::Services).Subscribe([this] { FollowInput(); })),
      m_Drawing(engine::ImmediateLabel::Drawing().Subscribe([this](engine::Painter& painter) { Draw(painter); })) {}

// Empty before the first picture. The rows that count left-out lines are among them, as plain
// text.
std::vector<std::string> ErrorScreen::Rows() const {
    std::vector<std::string> rows;
    for (const Row& row : m_Rows) rows.push_back(row.text);
    return rows;
}

std::vector<std::string> ErrorScreen::Wrap(const std::string& text, float width) {
    const engine::TextBlock block(text, width);
    std::vector<std::string> lines;
    for (const engine::TextBlock::Line& line : block.Lines())
        lines.push_back(engine::EncodeUtf8(block.CharactersOf(line)));
    return lines;
}

// m_Back counts from the end, so going up adds to it and going down takes from it. The strokes
// apply in order, and the sum is clamped only once, at the end.
void ErrorScreen::FollowInput() {
    const engine::Input& input = engine::Input::Instance();
    int back = m_Back;
    for (const engine::Keystroke& stroke : input.Keystrokes()) {
        switch (stroke.key) {
            case engine::Key::Up: ++back; break;
            case engine::Key::Down: --back; break;
            case engine::Key::PageUp: back += m_Page; break;
            case engine::Key::PageDown: back -= m_Page; break;
            case engine::Key::Home: back = m_MostBack; break;
            case engine::Key::End: back = 0; break;
            default: break;
        }
    }
    // Rounded to whole lines: half a notch is 1.5 lines and scrolls 2.
    back += static_cast<int>(std::lround(input.WheelDelta().y * kWheelLines));
    m_Back = std::clamp(back, 0, m_MostBack);
}

std::vector<ErrorScreen::Row> ErrorScreen::Lay(int width, int height) {
    const float lineHeight = engine::Font::Instance().LineHeight() * kFontSize;
    // Wrap measures in font sizes, not pixels: a window 640 wide leaves 608 pixels, which is 38.
    // The lower bound keeps the width positive in a window narrower than its margins.
    const float textWidth = std::max(static_cast<float>(width) - 2 * kMargin, 1.f) / kFontSize;
    const int rows = std::max(static_cast<int>((static_cast<float>(height) - 2 * kMargin) / lineHeight), 1);

    std::vector<std::string> message = Wrap(m_Message, textWidth);
    std::vector<std::string> trace;
    if (!m_Trace.empty()) {
        trace = Wrap(m_Trace, textWidth);
        // The blank row that parts the traceback from the message counts as one of the traceback's
        // rows from here on.
        trace.insert(trace.begin(), "");
    }
    const auto traceRows = static_cast<int>(trace.size());

    std::vector<Row> laid;
    // Puts the heading and a blank row into the empty list and returns how many rows are left,
    // which may be below zero in a low window. The heading that explains scrolling is longer and
    // may wrap to more rows, so the room is measured anew for it.
    const auto heading = [&](bool cut) {
        for (std::string& line : Wrap(std::string(kHeading) + (cut ? std::string(kScrolling) : ""), textWidth))
            laid.push_back({std::move(line)});
        laid.emplace_back();
        return rows - static_cast<int>(laid.size());
    };
    if (static_cast<int>(message.size()) + traceRows <= heading(false)) {
        m_MostBack = 0;
        for (std::vector<std::string>* part : {&message, &trace})
            for (std::string& line : *part) laid.push_back({std::move(line)});
        return laid;
    }

    // The message's first lines stay, then what is left out, then as much of the rest as fits, and the traceback. Only
    // a traceback that leaves the message too little room is scrolled with it.
    laid.clear();
    // Three rows are the least that the split below works with: one pinned and two under it. In a
    // very low window they may run past the lower edge.
    const int room = std::max(heading(true), 3);
    const bool traceStays = traceRows + 3 <= room;
    std::vector<std::string>& scrolled = message;
    if (!traceStays) scrolled.insert(scrolled.end(), trace.begin(), trace.end());
    const auto scrolledLines = static_cast<int>(scrolled.size());
    const int scrollRoom = traceStays ? room - traceRows : room;
    // With 30 lines and room for 11, 5 are pinned and 6 rows remain below. One of those goes to a
    // marker, so m_MostBack is 30 - 5 - 5 = 20, and a page is 4, the lines that show between two
    // markers.
    const int pinned = std::clamp((scrollRoom - 1) / 2, 1, scrolledLines);
    const int below = scrollRoom - pinned;
    m_MostBack = std::max(scrolledLines - (below - 1) - pinned, 0);
    m_Page = std::max(below - 2, 1);
    // A resized window can allow less scrolling than before, and a stale m_Back would put top
    // before the pinned lines.
    m_Back = std::clamp(m_Back, 0, m_MostBack);

    for (int line = 0; line < pinned; ++line) laid.push_back({scrolled[line]});
    // The first line shown under the pinned ones. In the same example, m_Back 0 gives 25, with 20
    // lines left out above; 10 gives 15, with 10 left out, 4 shown and 11 more below; 20 gives 5,
    // which follows the pinned lines with no marker between.
    const int top = scrolledLines - (below - 1) - m_Back;
    int rowsLeft = below;
    if (top > pinned) {
        laid.push_back({LeftOut(top - pinned, "left out"), true});
        --rowsLeft;
    }
    const bool fits = top + rowsLeft >= scrolledLines;
    // When the end is not reached, the last row is kept for the marker that counts what is below.
    const int shown = fits ? scrolledLines - top : rowsLeft - 1;
    for (int line = top; line < top + shown; ++line) laid.push_back({scrolled[line]});
    if (!fits) laid.push_back({LeftOut(scrolledLines - top - shown, "more below"), true});
    if (traceStays)
        for (std::string& line : trace) laid.push_back({std::move(line)});
    return laid;
}

void ErrorScreen::Draw(engine::Painter& painter) {
    const int width = painter.Width();
    const int height = painter.Height();
    // A long message takes a while to wrap, and the screen is drawn each frame.
    if (const std::array laidFor{width, height, m_Back}; laidFor != m_LaidFor) {
        m_Rows = Lay(width, height);
        // m_Back is read again because Lay may have clamped it. The value from before would differ
        // at the next picture and cause a needless layout.
        m_LaidFor = {width, height, m_Back};
    }

    const float lineHeight = engine::Font::Instance().LineHeight() * kFontSize;
    const float textWidth = static_cast<float>(width) - 2 * kMargin;
    // An empty label over the whole picture paints the background, and must come before the rows.
    engine::ImmediateLabel::Draw(painter, {0, 0, static_cast<float>(width), static_cast<float>(height)}, "",
                                 {.background = kBackground});
    float top = kMargin;
    for (const Row& row : m_Rows) {
        const engine::TextStyle style{.fontSize = kFontSize,
                                      .color = row.marker ? kMarkerColor : engine::Color::White()};
        engine::ImmediateLabel::Draw(painter, {kMargin, top, textWidth, lineHeight}, row.text, style);
        top += lineHeight;
    }
}

}  // namespace adit::app
