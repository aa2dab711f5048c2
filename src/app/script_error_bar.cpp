/*
 * Listens to the log for script errors and paints the latest one over the bottom of the picture.
 * Hear() stores the error and Show() switches the view, which also starts or ends the subscription
 * to drawing. Draw() asks Lay() for the rows only when the view, the error or the picture's size
 * has changed, and otherwise paints the rows it has. The F1 key is followed in the application's
 * services phase and moves through the same views by way of Show().
 */
#include "app/script_error_bar.h"

#include <algorithm>
#include <array>

#include "app/error_screen.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/render/input.h"
#include "engine/render/painter.h"
#include "engine/ui/font.h"
#include "engine/ui/immediate_label.h"

namespace adit::app {
namespace {

constexpr std::string_view kTraceStart = "stack traceback:";

constexpr engine::Color kBackground{0.32f, 0.04f, 0.04f, 1};
constexpr engine::Color kKeyColor{1, 0.75f, 0.3f, 1};

/// The first place in a script that the traceback names: the one that the error came from, or that called the host
/// where it failed.
std::string WhereOf(const std::string& trace) {
    // Skips the heading and the frames of native code. From "stack traceback:", "[C]: in function
    // 'error'" and "main.lua:12: in function 'f'" it takes the last, the first frame that is a
    // script's.
    for (std::string_view line : base::Split(trace, '\n')) {
        line = base::Trim(line);
        if (!line.empty() && line != kTraceStart && !line.starts_with("[C]")) return std::string(line);
    }
    return "an unknown place";
}

std::string CountOf(int count) {
    // A count of 3 gives ", 3 times", which Lay() puts right behind "Script error".
    return count == 1 ? "" : fmt::format(", {} times", count);
}

}  // namespace

ScriptErrorBar::ScriptErrorBar()
    : m_Log(base::LogHub::Instance().Received.Subscribe([this](const base::LogLine& line) { Hear(line); })),
      m_Input(engine::Application::Instance().On(engine::Phase::Services).Subscribe([this] { FollowInput(); })) {}

std::optional<std::pair<std::string, std::string>> ScriptErrorBar::ScriptErrorOf(const base::LogLine& line) {
    if (line.level != base::LogLevel::Error && line.level != base::LogLevel::Exception) return std::nullopt;
    // Here the traceback came apart from the message, so both are taken as they are.
    if (line.trace.starts_with(kTraceStart)) return std::pair(line.message, line.trace);

    // The application's frame writes a failure's traceback into the line itself.
    const std::string inMessage = fmt::format("\n\t{}", kTraceStart);
    // The message is searched only if the line has no trace of its own; a trace of another kind
    // means that this is no script error.
    const size_t trace = line.trace.empty() ? line.message.find(inMessage) : std::string::npos;
    if (trace == std::string::npos) return std::nullopt;
    // The 2 steps over the newline and the tab, so the traceback starts with its heading as in the
    // other case. With "boom" before them, the find gives 4, the message is the first 4 characters
    // and the traceback starts at 6.
    return std::pair(line.message.substr(0, trace), line.message.substr(trace + 2));
}

void ScriptErrorBar::Hear(const base::LogLine& line) {
    auto error = ScriptErrorOf(line);
    if (!error) return;
    auto& [message, trace] = *error;
    // The same message with another traceback counts as a new error, since it came from another
    // place.
    if (m_Error && m_Error->message == message && m_Error->trace == trace) {
        ++m_Error->count;
        // Showing the same view again makes the rows be laid out anew with the higher count. A
        // hidden band stays hidden and only counts.
        if (m_View != View::Hidden) Show(m_View);
        return;
    }
    // A new error replaces the last one and starts at 1, and the band goes back to its short form
    // even if a traceback was open.
    m_Error = Shown{std::move(message), std::move(trace), 1};
    Show(View::Line);
}

void ScriptErrorBar::FollowInput() {
    if (!m_Error || !engine::Input::Instance().WentDown(engine::Key::F1)) return;
    Show(m_View == View::Line ? View::Traceback : m_View == View::Traceback ? View::Hidden : View::Line);
}

void ScriptErrorBar::Show(View view) {
    const bool drawing = m_View != View::Hidden;
    m_View = view;
    // The rows are laid out when the picture is drawn, which is when its size is known.
    m_LaidFor = {};
    if (view == View::Hidden) {
        m_Rows.clear();
        m_Drawing = {};
    } else if (!drawing) {
        // Subscribed only on the way out of hiding; a change between the two visible views keeps
        // the subscription it has, or the band would be painted twice.
        m_Drawing = engine::ImmediateLabel::Drawing().Subscribe([this](engine::Painter& painter) { Draw(painter); });
    }
}

std::vector<std::string> ScriptErrorBar::Lay(int width, int height) const {
    const float lineHeight = engine::Font::Instance().LineHeight() * kFontSize;
    // Wrapping measures in multiples of the font size: a width of 1296 leaves 1280 pixels between
    // the margins, which is 80. The floor of one pixel keeps the width positive in a tiny window.
    const float textWidth = std::max(static_cast<float>(width) - 2 * kMargin, 1.f) / kFontSize;
    const auto most = static_cast<size_t>(std::max((static_cast<float>(height) - 2 * kMargin) / lineHeight, 3.f));

    std::vector<std::string> rows;
    const auto add = [&](const std::string& text, size_t limit) {
        std::vector<std::string> wrapped = ErrorScreen::Wrap(text, textWidth);
        if (wrapped.size() > limit) {
            wrapped.resize(limit);
            wrapped.back() += " \u2026";
        }
        rows.insert(rows.end(), wrapped.begin(), wrapped.end());
    };
    // There is an error whenever this runs, because Hear() sets it before the band is shown and
    // nothing clears it.
    const Shown& error = *m_Error;
    add(fmt::format("Script error{}: {}", CountOf(error.count), error.message), kMessageRows);
    add("at " + WhereOf(error.trace), 2);
    if (m_View == View::Line) {
        add("F1: the traceback", 1);
        return rows;
    }
    // The key's row stays last; the traceback gets what the window has left.
    const size_t room = most > rows.size() + 1 ? most - rows.size() - 1 : 0;
    std::vector<std::string> trace = ErrorScreen::Wrap(error.trace, textWidth);
    if (trace.size() > room) {
        // One row of the room goes to the note about the rest. For 40 wrapped lines and room for
        // 31, 30 are kept and the note counts 10. Without room the note is still added.
        const size_t kept = room > 0 ? room - 1 : 0;
        const size_t left = trace.size() - kept;
        trace.resize(kept);
        trace.push_back(
            fmt::format("\u2026 {} more line{}; the log holds the whole traceback", left, left == 1 ? "" : "s"));
    }
    rows.insert(rows.end(), trace.begin(), trace.end());
    rows.emplace_back("F1: hide");
    return rows;
}

void ScriptErrorBar::Draw(engine::Painter& painter) {
    const int width = painter.Width();
    // An error that comes each frame would otherwise be wrapped anew for each.
    if (const std::array laidFor{width, painter.Height()}; laidFor != m_LaidFor) {
        m_Rows = Lay(width, painter.Height());
        m_LaidFor = laidFor;
    }

    const float lineHeight = engine::Font::Instance().LineHeight() * kFontSize;
    const float textWidth = static_cast<float>(width) - 2 * kMargin;
    const float bandHeight = static_cast<float>(m_Rows.size()) * lineHeight + 2 * kMargin;
    // A band taller than the picture starts at its top edge, so the message stays in view and the
    // last rows are what runs off.
    const float bandTop = std::max(static_cast<float>(painter.Height()) - bandHeight, 0.f);
    engine::ImmediateLabel::Draw(painter, {0, bandTop, static_cast<float>(width), bandHeight}, "",
                                 {.background = kBackground});
    float top = bandTop + kMargin;
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        // Relies on Lay() ending with the F1 row in both views.
        const bool key = row + 1 == m_Rows.size();
        engine::ImmediateLabel::Draw(painter, {kMargin, top, textWidth, lineHeight}, m_Rows[row],
                                     {.fontSize = kFontSize, .color = key ? kKeyColor : engine::Color::White()});
        top += lineHeight;
    }
}

}  // namespace adit::app
