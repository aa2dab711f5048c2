/*
 * Checks what becomes of a restart that a script asks for: with a window the program runs a second
 * time, headless it ends after the first run, and a signal during the closing calls the second run
 * off. One script serves both tests. It tells its runs apart by a counter in the saved
 * preferences, so a second run that found nothing saved would ask for a restart again instead of
 * quitting.
 */
#include <csignal>

#include <gmock/gmock.h>

#include "support/process.h"
#include "support/update_rig.h"

// These run the real program.
namespace adit::test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The first run asks for a restart, and the second quits. What io.write gets stays in a buffer.
constexpr const char* kScript = R"lua(
function Game.OnEntered()
  local host = LuaToGameInterface.Instance
  local run = host:GetPlayerPrefsInt("runs", 0) + 1
  host:SetPlayerPrefsInt("runs", run)
  io.write("<run " .. run .. ">")
  if run == 1 then host:RestartAndroid() else host:Quit() end
end
)lua";

// The dummy drivers stand in for a display and a sound device. env replaces itself with the
// program, so a signal to the process still reaches the program.
std::vector<std::string> WithAWindow(std::vector<std::string> command) {
    std::erase(command, "--headless");
    command.insert(command.begin(), {"env", "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null"});
    return command;
}

std::string OutputOf(std::vector<std::string> command) {
    command.emplace_back("--uncapped");
    Process adit(command);
    EXPECT_EQ(adit.Wait(), 0) << adit.Output();
    return adit.Output();
}

TEST(Restart, TheProgramStartsAgainWithAllThatItSavedUnlessItIsHeadless) {
    const UpdateRig headless(kUnattended + kScript);
    // The text is still in a buffer when the restart is asked for, so seeing it also shows that
    // the buffer was written out.
    EXPECT_THAT(OutputOf(headless.Command()), testing::AllOf(HasSubstr("<run 1>"), Not(HasSubstr("<run 2>"))));

    if (ProgramsAreEmulated())
        GTEST_SKIP() << "under the emulator the program cannot start itself again, since this machine cannot run an "
                        "arm64 program by itself";
    const UpdateRig windowed(kUnattended + kScript);
    EXPECT_THAT(OutputOf(WithAWindow(windowed.Command())), ContainsRegex("<run 1>.*<run 2>"));
}

TEST(Restart, ASignalWhileTheApplicationClosesEndsTheProgram) {
    const TempFolder folder;
    // The finaliser holds up the closing of the VM until the signal has been sent.
    const UpdateRig rig(kUnattended + kScript +
                        fmt::format(R"lua(
lingering = newproxy(true)
getmetatable(lingering).__gc = function()
  io.stderr:write("closing")
  repeat until io.open("{}")
end
)lua",
                                    (folder / "signalled").string()));
    Process adit(WithAWindow(rig.Command()));
    adit.WaitForOutput("closing");
    // The signal goes first. Were the file there before it, the finaliser could return and the
    // second run begin without any signal.
    adit.Signal(SIGTERM);
    folder.Write("signalled", "");

    EXPECT_EQ(adit.Wait(), 0);
    EXPECT_THAT(adit.Output(), testing::AllOf(HasSubstr("<run 1>"), Not(HasSubstr("<run 2>"))));
}

}  // namespace
}  // namespace adit::test
