#include "app/script_error_bar.h"

#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "engine/screen.h"
#include "engine/ui/font.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::app {
namespace {

using engine::Key;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::string_view kMessage = R"(Button on "Dig": Gem.lua:4: attempt to index local 'rock' (a nil value))";

std::string Trace(int depth = 1) {
    std::string trace = "stack traceback:\n\t[C]: in function 'error'\n\tGem.lua:4: in function 'dig'";
    for (int level = 1; level < depth; ++level)
        trace += fmt::format("\n\tGem.lua:{}: in function 'level{}'", level, level);
    return trace;
}

class ScriptErrorBars : public testing::Test {
protected:
    void Press(Key key) {
        engine::Input::Instance().Inject(engine::Input::KeyChange{key, true});
        engine::Input::Instance().Inject(engine::Input::KeyChange{key, false});
        engine.Step(2);
    }

    /// The rows, as a picture shows them.
    std::vector<std::string> Shown() {
        test::Screenshot();
        return bar.Rows();
    }

    /// Whether the lowest row of the picture is the band's.
    static bool BandShows() { return test::Screenshot().At(0, 0) != test::kBlack; }

    static void Fail(std::string_view message, const std::string& trace) {
        base::Log::Write(base::LogLevel::Exception, message, trace);
    }

    test::TestEngine engine;
    ScriptErrorBar bar;
};

TEST_F(ScriptErrorBars, AScriptErrorShowsWithWhereAndHowOftenAndF1ShowsItsTracebackAndThenHidesIt) {
    // Nothing at first, nor for an error that no script raised.
    engine.Step();
    base::Log::Error("a host's own error");
    Press(Key::F1);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_FALSE(BandShows());

    for (int time = 0; time < 3; ++time) Fail(kMessage, Trace());
    const std::vector<std::string> line = Shown();
    ASSERT_GE(line.size(), 3);
    EXPECT_TRUE(BandShows());
    EXPECT_THAT(line.front(), testing::StartsWith("Script error, 3 times: Button on \"Dig\": Gem.lua:4:"));
    EXPECT_EQ(line[line.size() - 2], "at Gem.lua:4: in function 'dig'");
    EXPECT_EQ(line.back(), "F1: the traceback");

    Press(Key::F1);
    std::vector<std::string> traced = Shown();
    EXPECT_THAT(traced, Contains("stack traceback:"));
    EXPECT_THAT(traced, Contains(HasSubstr("[C]: in function 'error'")));
    EXPECT_EQ(traced.back(), "F1: hide");

    // Hidden, it stays hidden while the same error comes again, and F1 brings it back with its count.
    Press(Key::F1);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_FALSE(BandShows());
    Fail(kMessage, Trace());
    EXPECT_THAT(Shown(), IsEmpty());
    Press(Key::F1);
    EXPECT_THAT(Shown().front(), testing::StartsWith("Script error, 4 times: "));

    // Another error takes the band, counted afresh; a traceback too long for the window is cut, and says so.
    Press(Key::F1);
    Press(Key::F1);
    Fail("Gem.lua:9: another", Trace(200));
    EXPECT_THAT(Shown(), ElementsAre("Script error: Gem.lua:9: another", "at Gem.lua:4: in function 'dig'",
                                     "F1: the traceback"));
    Press(Key::F1);
    traced = Shown();
    const float rowHeight = engine::Font::Instance().LineHeight() * ScriptErrorBar::kFontSize;
    EXPECT_LE(traced.size(), static_cast<size_t>(engine::Screen::Instance().Height() / rowHeight));
    EXPECT_THAT(traced, Contains(HasSubstr("more lines; the log holds the whole traceback")));
    EXPECT_EQ(traced.back(), "F1: hide");

    // The frame's own guard, which catches the timers' callbacks, writes the traceback into its line.
    base::Log::Error("[AppMain Update]: Gem.lua:2: late\n\tstack traceback:\n\tGem.lua:2: in function <Gem.lua:1>");
    EXPECT_THAT(Shown(), ElementsAre("Script error: [AppMain Update]: Gem.lua:2: late",
                                     "at Gem.lua:2: in function <Gem.lua:1>", "F1: the traceback"));
    engine.TakeErrors();
}

}  // namespace
}  // namespace adit::app
