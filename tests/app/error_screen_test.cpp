/*
 * Puts error screens up in a test engine and checks them in two ways: by searching a screenshot
 * for the pixels of a line, and by reading the rows of text that the screen reports. The fixture's
 * message and traceback are too long to fit together, so the screen cuts the message and marks the
 * cut. Wherever it is cut, the message rows shown and the lines counted by the markers must add up
 * to the whole message. Scrolling is driven by injected keys and wheel turns, followed by steps of
 * the engine.
 */
#include "app/error_screen.h"

#include <regex>

#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::app {
namespace {

using engine::Bitmap;
using engine::Key;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// Whether the picture shows the line whole somewhere, pixel for pixel as the screen draws it when the line is an
/// error's whole message.
bool Shows(const Bitmap& picture, const std::string& line) {
    // The reference screen lives only inside the block, just long enough for its picture. The
    // caller has taken the picture to be searched before this call.
    Bitmap alone;
    {
        const ErrorScreen reference({line, ""});
        alone = test::Screenshot();
    }
    // The line is the lowest run of rows with ink, and pixels count from the bottom.
    const engine::Pixel background = alone.At(0, 0);
    const auto inked = [&](int y) {
        for (int x = 0; x < alone.Width(); ++x)
            if (alone.At(x, y) != background) return true;
        return false;
    };
    // After the loops bottom is the lowest inked row and top is one past the highest: ink in rows
    // 10 to 25 gives 10 and 26.
    int bottom = 0;
    while (bottom < alone.Height() && !inked(bottom)) ++bottom;
    int top = bottom;
    while (top < alone.Height() && inked(top)) ++top;

    // Compares rows over their full width, so a line matches only at the same distance from the
    // left edge and with nothing else beside it.
    const auto matchesAt = [&](int shift) {
        for (int y = bottom; y < top; ++y)
            for (int x = 0; x < alone.Width(); ++x)
                if (picture.At(x, y + shift) != alone.At(x, y)) return false;
        return true;
    };
    // Slides the line from the bottom edge of the picture to its top edge. With bottom 10, top 26
    // and a height of 100, shift runs from -10 to 74, so the rows compared stay within 0 to 99.
    for (int shift = -bottom; top + shift <= picture.Height(); ++shift)
        if (matchesAt(shift)) return true;
    return false;
}

/// How many lines the markers say are left out.
int LeftOut(const std::vector<std::string>& rows) {
    // A screen can have a marker in the cut and another below it, so the counts are added: 3 lines
    // left out and 2 lines more below make 5.
    int count = 0;
    const std::regex marker(R"((\d+) lines? (left out|more below); the log holds the whole error)");
    for (const std::string& row : rows)
        if (std::smatch found; std::regex_search(row, found, marker)) count += std::stoi(found[1]);
    return count;
}

// Counts the unnumbered first line too; the numbered ones run from 2 to 440.
constexpr int kLines = 440;

// The members' initial values hold the first lines of message and trace, and the constructor's
// body appends the rest to them. The engine is declared first, so it is there before the texts and
// before a test makes its screen.
class ErrorScreens : public testing::Test {
protected:
    ErrorScreens() {
        for (int line = 2; line <= kLines; ++line) message += fmt::format("\nline {} of the message", line);
        EXPECT_GT(message.size(), 10'000);
        for (int level = 1; level <= 12; ++level)
            trace += fmt::format("\n\tboot.lua:{}: in function 'level{}'", level, level);
    }

    // Injects the press and the release together, then steps the engine so that the screen can act
    // on them before the test looks at it.
    void Press(Key key) {
        engine::Input::Instance().Inject(engine::Input::KeyChange{key, true});
        engine::Input::Instance().Inject(engine::Input::KeyChange{key, false});
        engine.Step(2);
    }

    /// The message's lines that the screen shows, and whether they run on from one another.
    std::vector<std::string> MessageRows(const ErrorScreen& screen) {
        // Rows of the traceback begin with a tab or with the word stack, so neither prefix picks
        // them up, not even those that name boot.lua.
        std::vector<std::string> rows;
        for (const std::string& row : screen.Rows())
            if (row.starts_with("line ") || row.starts_with("boot.lua:1: the first")) rows.push_back(row);
        return rows;
    }

    test::TestEngine engine;
    std::string message = "boot.lua:1: the first line of a long error";
    std::string trace = "stack traceback:\n\t[C]: in function 'error'";
};

TEST_F(ErrorScreens, ALongMessageIsCutInItsMiddleAndTheTracebackShowsWhole) {
    const ErrorScreen screen({message, trace});
    engine.Step();
    const Bitmap picture = test::Screenshot();

    EXPECT_TRUE(Shows(picture, "\tboot.lua:12: in function 'level12'"));
    EXPECT_TRUE(Shows(picture, "stack traceback:"));
    EXPECT_TRUE(Shows(picture, "boot.lua:1: the first line of a long error"));
    EXPECT_TRUE(Shows(picture, "line 440 of the message"));
    EXPECT_FALSE(Shows(picture, "line 200 of the message"));

    // What is left out is counted: none is lost without a word.
    const std::vector<std::string> rows = screen.Rows();
    EXPECT_EQ(MessageRows(screen).size() + LeftOut(rows), kLines);
    EXPECT_THAT(rows, Contains(HasSubstr("lines left out; the log holds the whole error")));
    EXPECT_EQ(rows.back(), "\tboot.lua:12: in function 'level12'");
}

TEST_F(ErrorScreens, KeysAndTheWheelScrollWhatIsLeftOutWhileTheFirstLinesAndTheTracebackStay) {
    const ErrorScreen screen({message, trace});
    engine.Step();
    test::Screenshot();
    // The screen opens scrolled to the end, so these rows are also what End must bring back.
    const std::vector<std::string> atTheEnd = screen.Rows();

    // Holds what no scrolling may change: the number of rows, the first line, the last line of the
    // traceback and the sum of shown and left out lines.
    const auto check = [&](const std::string& after, const std::string& shows) {
        test::Screenshot();
        const std::vector<std::string> rows = screen.Rows();
        EXPECT_EQ(rows.size(), atTheEnd.size()) << after;
        EXPECT_THAT(rows, Contains(shows)) << after;
        EXPECT_THAT(rows, Contains("boot.lua:1: the first line of a long error")) << after;
        EXPECT_EQ(rows.back(), "\tboot.lua:12: in function 'level12'") << after;
        EXPECT_EQ(MessageRows(screen).size() + LeftOut(rows), kLines) << after;
    };
    Press(Key::Home);
    check("Home", "line 2 of the message");
    Press(Key::Down);
    check("Home, Down", "line 2 of the message");
    Press(Key::PageDown);
    Press(Key::End);
    test::Screenshot();
    EXPECT_EQ(screen.Rows(), atTheEnd);

    // The line that a marker takes goes too.
    Press(Key::Up);
    check("End, Up", "line 438 of the message");
    EXPECT_THAT(screen.Rows(), Contains(HasSubstr("2 lines more below")));
    engine::Input::Instance().Inject(engine::Input::Wheel{{0, -1}});
    engine.Step(2);
    check("End, Up, the wheel back", "line 440 of the message");

    Press(Key::PageUp);
    check("End, Page Up", "boot.lua:1: the first line of a long error");
    EXPECT_THAT(screen.Rows(), Not(Contains("line 440 of the message")));
    EXPECT_THAT(screen.Rows(), Not(Contains("line 426 of the message")));
    Press(Key::PageDown);
    test::Screenshot();
    EXPECT_EQ(screen.Rows(), atTheEnd);
}

TEST_F(ErrorScreens, AnErrorThatFitsIsShownWholeWithNothingLeftOut) {
    const ErrorScreen screen({"boot.lua:1: the first line of a long error\nline 2 of the message", trace});
    engine.Step();
    EXPECT_TRUE(Shows(test::Screenshot(), "line 2 of the message"));
    EXPECT_EQ(LeftOut(screen.Rows()), 0);
    // The hint about scrolling may appear only when there is something to scroll.
    EXPECT_THAT(screen.Rows(), Not(Contains(HasSubstr("scroll"))));
}

}  // namespace
}  // namespace adit::app
