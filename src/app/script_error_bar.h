#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/log.h"

namespace adit::engine {
class Painter;
}

namespace adit::app {

/// What the editor shows of a script error that the game goes on after, such as one in a button's callback: a band
/// over the bottom of the game with the latest one's message, where it happened and how often it came. F1 shows its
/// traceback below, F1 again hides the band until another error comes, and F1 then brings the last one back. Until the
/// first error it draws nothing, and costs the frames nothing.
class ScriptErrorBar {
public:
    static constexpr int kFontSize = 16;

    /// From the band's edges to the text, in pixels.
    static constexpr float kMargin = 8;

    /// How many rows the message may take before it is cut.
    static constexpr size_t kMessageRows = 3;

    ScriptErrorBar();
    ScriptErrorBar(const ScriptErrorBar&) = delete;

    /// The rows that the last picture showed, from the top. None while it is hidden.
    std::vector<std::string> Rows() const { return m_Rows; }

    /// The message and the traceback of a log line that is a script's error, one that carries a script's traceback.
    static std::optional<std::pair<std::string, std::string>> ScriptErrorOf(const base::LogLine& line);

private:
    enum class View { Line, Traceback, Hidden };

    struct Shown {
        std::string message;
        std::string trace;
        int count = 0;
    };

    void Hear(const base::LogLine& line);
    void FollowInput();
    void Show(View view);
    void Draw(engine::Painter& painter);
    std::vector<std::string> Lay(int width, int height) const;

    std::optional<Shown> m_Error;
    View m_View = View::Hidden;
    std::vector<std::string> m_Rows;

    /// The width and the height that the rows were laid out for; zeros when they are to be laid out again.
    std::array<int, 2> m_LaidFor{};
    base::Subscription m_Log;
    base::Subscription m_Input;
    base::Subscription m_Drawing;
};

}  // namespace adit::app
