/*
 * Runs the program as a child process and judges it by its exit status, its printed output and
 * what it leaves on disk. Each test prepares a package or data folder, through an UpdateRig or a
 * TempFolder, starts one or more processes on it and matches their text. Where two processes must
 * overlap, the test first waits for a known phrase in the output of the first, which shows how far
 * it has come, and only then starts the second or sends a signal.
 */
#include <algorithm>
#include <csignal>
#include <functional>
#include <regex>

#include <gmock/gmock.h>

#include "base/file.h"
#include "base/text.h"
#include "support/process.h"
#include "support/update_rig.h"

// These run the real program.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Words = std::vector<std::string>;

constexpr int kCannotStart = 1;

// Takes the command by value, so the caller's list stays as it was. The second list may itself be
// a whole command: an env prefix followed by a rig's command runs that command under changed
// variables.
Words With(Words command, const Words& options) {
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

/// The last line of the log, with the lines of its trace.
std::string LastLogLine(const std::string& output) {
    // A log line starts like "12:34:56.789 [". Lines of a stack trace lack this stamp, so they
    // count as part of the entry above them. If no line has it, the index stays 0 and the whole
    // output is returned.
    const std::regex lineStart(R"(^\d\d:\d\d:\d\d\.\d+ \[)");
    const std::vector<std::string> lines = base::Split(output, '\n');
    size_t last = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (std::regex_search(lines[i], lineStart)) last = i;
    std::string text;
    for (size_t i = last; i < lines.size(); ++i) text += lines[i] + '\n';
    return text;
}

TEST(LaunchFaults, ALaunchThatStopsOnAnErrorEndsWithItAndStatusOne) {
    const UpdateRig failingBoot(kUnattended + R"lua(
function Game.Boot() error("the boot fails deliberately") end
)lua");
    const UpdateRig brokenCode;
    const fs::path package = brokenCode.Command()[1];
    for (const auto& entry : fs::recursive_directory_iterator(package / "StreamingAssets/cache"))
        if (entry.path().string().find("bundles/lua/code") != std::string::npos)
            base::WriteFileAtomically(entry.path(), "not a zip archive");

    // The cause must stand in the last entry itself, together with the trace, so an error that is
    // followed by another stamped line fails the test.
    const std::pair<const UpdateRig*, std::string> cases[] = {
        {&failingBoot, "deliberately"},
        {&brokenCode, "Game"},
    };
    for (const auto& [rig, cause] : cases) {
        Process adit(rig->Command());
        EXPECT_EQ(adit.Wait(10), kCannotStart) << adit.Output();
        EXPECT_THAT(LastLogLine(adit.Output()),
                    AllOf(HasSubstr("the launch stopped"), HasSubstr(cause), HasSubstr("stack traceback")))
            << adit.Output();
    }

    // A window goes on showing the error until it is closed, here by a signal.
    Words windowed = With({"env", "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null"}, failingBoot.Command());
    // Without this flag the program opens its window, which the dummy video driver lets it do on a
    // machine with no display.
    std::erase(windowed, "--headless");
    Process adit(windowed);
    adit.WaitForOutput("deliberately");
    // The throw is the expected result here: the process is still running when the short wait runs
    // out.
    EXPECT_ANY_THROW(adit.Wait(0.5)) << "it has not waited to be closed";
    adit.Signal(SIGTERM);
    // Closing by signal must not hide the failure: the status is still 1, and the error is still
    // the last log entry.
    EXPECT_EQ(adit.Wait(), kCannotStart) << adit.Output();
    EXPECT_THAT(LastLogLine(adit.Output()), HasSubstr("deliberately"));
}

TEST(LaunchFaults, ASourceFolderIsRefusedWithTheCommandThatPacksIt) {
    const TempFolder folder;
    folder.Write("hello/settings.json", "{}");
    folder.Write("hello/version.txt", "1.0.0");
    folder.Write("hello/scripts/Game.lua", "Game = {}");

    Process adit({ProgramPath("adit"), folder / "hello", "--data", folder / "data", "--headless"});
    EXPECT_EQ(adit.Wait(10), kCannotStart);
    // Exactly one line is allowed, so a stack trace or any further log line would fail this.
    EXPECT_THAT(
        base::Split(base::Trim(adit.Output()), '\n'),
        testing::ElementsAre(AllOf(HasSubstr((folder / "hello").string()), HasSubstr("adit-pack package SOURCE OUT"))));
}

TEST(LaunchFaults, PackagesInFoldersOfTheSameNameKeepTheirOwnPreferences) {
    // Each says whose preferences it found, and leaves its own.
    const auto game = [](std::string_view name) {
        // Only the Lua text passes through fmt, which puts the name in place of {}. Any other
        // brace added to this script would have to be doubled.
        return kUnattended + fmt::format(R"lua(
function Game.OnEntered()
  local host = LuaToGameInterface.Instance
  local owner = host:GetPlayerPrefs("owner")
  print("found <" .. (owner == "" and "nobody" or owner) .. ">")
  host:SetPlayerPrefs("owner", "{}")
  host:SerializePlayerPrefs()
  host:Quit()
end
)lua",
                                         name);
    };
    const UpdateRig first(game("first"));
    const UpdateRig second(game("second"));
    // The test proves something only while both folders have the same name, as preferences kept by
    // folder name alone would then collide.
    ASSERT_EQ(fs::path(first.Command()[1]).filename(), fs::path(second.Command()[1]).filename());

    const TempFolder home;
    const auto found = [&](const UpdateRig& rig) {
        // No --data is given, so both packages choose their place under the same XDG_DATA_HOME.
        Process adit(
            {"env", "XDG_DATA_HOME=" + home.Path().string(), ProgramPath("adit"), rig.Command()[1], "--headless"});
        EXPECT_EQ(adit.Wait(), 0) << adit.Output();
        const std::string& output = adit.Output();
        const size_t start = output.find("found <");
        // "found <" has 7 characters. For "found <first>" at 0 the '>' is at 12, and 12 - 0 - 7 =
        // 5 characters give "first". Without the marker the whole output is returned, so that the
        // failed comparison shows it.
        return start == std::string::npos ? output : output.substr(start + 7, output.find('>', start) - start - 7);
    };
    // The order matters: the second "nobody" shows that what the first package saved is not seen
    // by the other, and the next two runs show that neither overwrote the other.
    EXPECT_EQ(found(first), "nobody");
    EXPECT_EQ(found(second), "nobody");
    EXPECT_EQ(found(first), "first");
    EXPECT_EQ(found(second), "second");
}

TEST(LaunchFaults, ASecondProcessOnADataFolderInUseExitsAtOnceAndAKilledOneLeavesItFree) {
    UpdateRig rig;
    rig.Publish({"1.0.1"});
    const auto snapshot = [&] {
        std::vector<std::pair<std::string, fs::file_time_type>> files;
        for (const auto& entry : fs::recursive_directory_iterator(rig.Data()))
            files.emplace_back(entry.path().string(), entry.last_write_time());
        // Directory iteration has no fixed order, so two snapshots can be compared only once
        // sorted.
        std::sort(files.begin(), files.end());
        return files;
    };

    Process first(rig.Command());
    first.WaitForOutput("asked Hotfixing");
    // Taken only once the first process waits at its question, so that its own writes at startup
    // are not blamed on the second.
    const auto before = snapshot();
    Process second(rig.Command());
    EXPECT_EQ(second.Wait(10), kCannotStart);
    EXPECT_THAT(base::Split(base::Trim(second.Output()), '\n'),
                testing::ElementsAre(AllOf(HasSubstr(rig.Data().string() + ": the data folder is in use"),
                                           HasSubstr(std::to_string(first.Id())))));
    EXPECT_EQ(snapshot(), before) << "it touched the folder";

    // SIGKILL cannot be caught, so the first process gets no chance to release anything itself.
    // Waiting for its end keeps the third from starting while it still holds the folder.
    first.Signal(SIGKILL);
    first.Wait();
    Process third(rig.Command());
    third.WaitForOutput("asked Hotfixing");
}

// A package packed again at the version that an update installed would otherwise be passed over without a word.
TEST(LaunchFaults, EachLaunchOnInstalledContentSaysThatItPlaysAndWhy) {
    // Wraps the existing handler and quits after it, so that each launch ends by itself.
    UpdateRig rig{kUnattended + R"lua(
local enter = Game.OnEntered
function Game.OnEntered() enter() Engine.Application.Quit() end
)lua"};
    const std::string said = "the content that an update installed plays, version 1.0.1 in " +
                             (rig.Data() / "files/cache").string() +
                             ", for the package's own is version 1.0.0, which is not higher";
    // Three launches in order: the package's own content plays, then the update is installed, and
    // only the third starts on installed content and must say so.
    EXPECT_THAT(rig.Launch(), Not(HasSubstr("the content that an update installed plays")));
    rig.Publish({"1.0.1"});
    EXPECT_THAT(rig.Launch(), HasSubstr("the update to version 1.0.1 is installed"));
    const std::string again = rig.Launch();
    EXPECT_THAT(base::Split(again, '\n'), testing::Contains(HasSubstr(said))) << again;
}

// The first process stays at its question, so that the second comes while it holds the folder.
TEST(LaunchFaults, ALockPathThatIsNoFileLocksTheDataFolderItselfAndTheGamePlays) {
    UpdateRig rig;
    rig.Publish({"1.0.1"});
    const fs::path lock = rig.Data() / "lock";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Is a directory", [&] { fs::create_directories(lock / "inside"); }},
        {"Too many levels of symbolic links", [&] { fs::create_symlink(rig.Data() / "nowhere/lock", lock); }},
    };
    for (const auto& [cause, make] : cases) {
        SCOPED_TRACE(cause);
        // Clears the lock path left by the case before, since create_symlink fails on a path that
        // exists.
        fs::remove_all(rig.Data());
        fs::create_directories(rig.Data());
        make();
        Process first(rig.Command());
        first.WaitForOutput("asked Hotfixing");
        Process second(rig.Command());
        EXPECT_EQ(second.Wait(10), kCannotStart);
        EXPECT_THAT(second.Output(), HasSubstr("the data folder is in use"));
        EXPECT_THAT(first.Output(),
                    HasSubstr(lock.string() + " is not a file (" + cause + "), so the data folder itself is locked"));
        first.Signal(SIGTERM);
        // Ended by a signal at its question, the process reports success, unlike a launch that had
        // stopped on an error.
        EXPECT_EQ(first.Wait(), 0);
        // The link points into a folder that does not exist. Its absence afterwards shows that
        // nothing was created by following the link.
        EXPECT_FALSE(fs::exists(rig.Data() / "nowhere"));
    }
}

}  // namespace
}  // namespace adit::test
