/*
 * Runs the real program as a child process and checks what can be seen from outside: its exit
 * status, its output and the files it leaves. A fixture supplies a packed game and its command
 * line, to which each test adds options. Status 0 is an orderly end, 1 a failed start, 2 a mistake
 * on the command line and 3 the frame limit.
 */
#include <csignal>

#include <gmock/gmock.h>

#include "base/file.h"
#include "support/process.h"
#include "support/update_rig.h"

namespace adit::app {
namespace {

using testing::HasSubstr;

struct Program : testing::Test {
    // Works on a copy of the rig's command, so options do not pile up from one run to the next.
    std::vector<std::string> With(std::initializer_list<std::string> options) const {
        std::vector<std::string> command = rig.Command();
        command.insert(command.end(), options);
        return command;
    }

    // Relies on the layout of the command: the program is element 0 and the package folder element
    // 1.
    std::filesystem::path Package() const { return rig.Command().at(1); }

    const test::UpdateRig rig{test::kUnattended + R"(
        function Game.OnEntered() LuaToGameInterface.Instance:SetPlayerPrefs("seen", "yes") print("playing", 7) end)"};
};

TEST_F(Program, ItsStatusSaysWhyItEnded) {
    EXPECT_EQ(test::Process(With({"--max-frames", "2"})).Wait(), 3);
    EXPECT_EQ(test::Process(With({"--help"})).Wait(), 0);
    // The last command is the program's name alone, so leaving out the package counts as a mistake
    // too.
    for (const auto& mistake : {With({"--nope"}), With({"--set", "x"}), With({"--editor", "--development"}),
                                With({"--max-frames", "-1"}), std::vector{test::ProgramPath("adit")}})
        EXPECT_EQ(test::Process(mistake).Wait(), 2) << mistake.back();
}

TEST_F(Program, ASignalIsAnOrderlyQuit) {
    for (const int number : {SIGINT, SIGTERM}) {
        // Without this, the files of the SIGINT run could satisfy the checks of the SIGTERM run.
        std::filesystem::remove_all(rig.Data());
        test::Process adit(With({"--screenshot", rig.Data() / "last.png"}));
        // Lua's print puts a tab between its arguments. The script stores the preference before it
        // prints, so the signal cannot come too early for it to be saved.
        adit.WaitForOutput("[info] playing\t7");

        adit.Signal(number);

        EXPECT_EQ(adit.Wait(), 0);
        EXPECT_THAT(base::ReadFile(rig.Data() / "preferences.json"), HasSubstr("seen"));
        EXPECT_THAT(base::ReadFile(rig.Data() / "last.png"), testing::StartsWith("\x89PNG"));
    }
}

TEST_F(Program, WhatKeepsItFromStartingIsOneLineThatSaysWhatAndWhere) {
    struct Case {
        const char* file;
        const char* content;
        std::string setting;
        const char* named;
    };
    const Case cases[] = {
        {"settings.json", nullptr, "a=1", "cannot open"},
        {"settings.json", "{\n,", "a=1", "settings.json: malformed JSON in line 2"},
        {"settings.json", "{}", "a=1", "settings.json: \"selectServerUrl\" is missing"},
        {nullptr, nullptr, "scriptKey=short", "settings.json: \"scriptKey\" must have 16 characters"},
        {nullptr, nullptr, "updateUrl=file:///x/", "\"updateUrl\" must be an HTTP or HTTPS address"},
        {nullptr, nullptr, "screenWidth=wide", "\"screenWidth\" must be a whole number"},
        {"scenes/LaunchScene.scene.json", R"({"objects": [{"components": [{"type": "Lancher"}]}]})", "a=1",
         "LaunchScene.scene.json: objects[0].components[0].type: unknown component \"Lancher\""},
        {"scenes/LaunchScene.scene.json", nullptr, "a=1", "LaunchScene.scene.json: the launch scene is missing"},
        {"scenes/Main.scene.json", R"({"objects": []})", "a=1", "Main.scene.json: it needs a working AppMain"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.named);
        const std::filesystem::path file = Package() / (broken.file ? broken.file : "settings.json");
        // Kept so that the end of the turn can restore it; otherwise the next case would start
        // from a broken package.
        const base::Bytes sound = base::ReadFile(file);
        if (broken.file) std::filesystem::remove(file);
        if (broken.content) base::WriteFileAtomically(file, broken.content);

        test::Process adit(With({"--set", broken.setting}));

        EXPECT_EQ(adit.Wait(), 1);
        const std::string output = adit.Output();
        EXPECT_THAT(output, HasSubstr(broken.named));
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        base::WriteFileAtomically(file, sound);
    }
    // A package folder that does not exist is a failed start, status 1, and not a command line
    // mistake.
    EXPECT_EQ(test::Process({test::ProgramPath("adit"), Package() / "absent", "--headless"}).Wait(), 1);
}

}  // namespace
}  // namespace adit::app
