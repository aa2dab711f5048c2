#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/boot.h"
#include "base/event.h"

namespace adit::engine {
class Painter;
}

namespace adit::app {

/// What a launch that stopped on an error leaves on the screen, over whatever the game drew: the error, wrapped to the
/// window. The message's first lines and the whole traceback always show. A message too long for the window loses
/// lines from its middle, with a line that counts them; the arrow keys, Page Up, Page Down, Home, End and the wheel
/// bring them into view.
class ErrorScreen {
public:
    static constexpr int kFontSize = 16;

    /// From the window's edges to the text, in pixels.
    static constexpr float kMargin = 16;

    explicit ErrorScreen(const LaunchFailure& failure);
    ErrorScreen(const ErrorScreen&) = delete;

    /// The rows that the last picture showed, from the top.
    std::vector<std::string> Rows() const;

    /// Wrapped to the width of the text, in units of the font size.
    static std::vector<std::string> Wrap(const std::string& text, float width);

private:
    struct Row {
        std::string text;
        bool marker = false;
    };

    void FollowInput();
    void Draw(engine::Painter& painter);
    std::vector<Row> Lay(int width, int height);

    std::string m_Message;
    std::string m_Trace;

    /// How many lines the text between the message's first lines and the end has been scrolled back from the end.
    int m_Back = 0;

    /// How far the text can scroll, as the last layout found, and how far a page goes.
    int m_MostBack = 0;
    int m_Page = 1;

    std::vector<Row> m_Rows;

    /// The width, the height and the scrolling of the rows.
    std::array<int, 3> m_LaidFor{};
    base::Subscription m_Input;
    base::Subscription m_Drawing;
};

}  // namespace adit::app
