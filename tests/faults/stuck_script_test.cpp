#include <csignal>

#include <gmock/gmock.h>

#include "support/process.h"
#include "support/update_rig.h"

// These run the real program with a script that never returns.
namespace adit::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Once the game is entered, a routine runs the case that $STUCK names, which says on which line of Game.lua it will
// loop; another routine says that the game went on three frames later, once no case is busy, and quits when $QUIT is
// set.
constexpr const char* kScript = R"lua(
local host = LuaToGameInterface.Instance
local function at() print("loops at " .. debug.getinfo(2, "l").currentline + 1) end
local cases = {}
function cases.compiled()
  at()
  while true do end
end
function cases.interpreted()
  jit.off()
  at()
  local n = 0 while true do n = n + 1 end
end
function cases.caught()
  at()
  while true do pcall(function() while true do end end) end
end
function cases.callingTheHost()
  at()
  while true do host:GetDeviceName() end
end
function cases.readingTheHost()
  at()
  local x while true do x = host.ChannelId end
end
function cases.inACoroutine()
  local loop = coroutine.wrap(function()
    at()
    repeat until false
  end)
  while true do pcall(loop) end
end
function cases.busyInEachFrame()
  busy = true
  for _ = 1, 40 do
    local start = os.clock()
    while os.clock() - start < 0.05 do end
    Routine.WaitFrame()
  end
  busy = false
end

function Game.OnEntered()
  Routine.Start(function()
    Routine.WaitFrame()
    cases[os.getenv("STUCK")]()
  end)
  Routine.Start(function()
    Routine.WaitFrame()
    for _ = 1, 3 do Routine.WaitFrame() end
    while busy do Routine.WaitFrame() end
    print("went on")
    if os.getenv("QUIT") then Engine.Application.Quit() end
  end)
end
)lua";

struct StuckScript : testing::Test {
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the thread sanitizer holds a signal back until its thread calls the C library, which a "
                        "script's loop never does";
#endif
    }

    std::vector<std::string> Command(const std::string& stuck, double limit, bool quit) const {
        std::vector<std::string> command = rig.Command();
        command.insert(command.begin(), {"env", "STUCK=" + stuck});
        if (quit) command.insert(command.begin() + 1, "QUIT=1");
        command.insert(command.end(), {"--set", fmt::format("scriptTimeLimit={}", limit)});
        return command;
    }

    /// Where the case said that it would loop.
    static std::string LoopLine(const std::string& log) {
        return "Game.lua:" + WordAfter(log, "loops at ") + ": ";
    }

    UpdateRig rig{kUnattended + kScript};
};

TEST_F(StuckScript, ALoopIsStoppedAtItsLimitWithItsLineAndTheGameGoesOn) {
    for (const char* stuck :
         {"compiled", "interpreted", "caught", "callingTheHost", "readingTheHost", "inACoroutine"}) {
        SCOPED_TRACE(stuck);
        Process adit(Command(stuck, 0.5, /*quit=*/true));
        ASSERT_EQ(adit.Wait(), 0) << adit.Output();
        const std::string log = adit.Output();
        const std::string stopped = LoopLine(log) + "the script was stopped after running for 0.5 s";
        EXPECT_THAT(log, HasSubstr(stopped + " (the setting scriptTimeLimit)\nstack traceback:\n"));
        // Once, as the error of the routine's step, however often the script caught it on the way.
        EXPECT_EQ(log.find(stopped), log.rfind(stopped));
        EXPECT_LT(log.find(stopped), log.find("went on")) << log;
    }
}

TEST_F(StuckScript, EachCallHasTheWholeLimit) {
    Process adit(Command("busyInEachFrame", 0.5, /*quit=*/true));
    ASSERT_EQ(adit.Wait(), 0) << adit.Output();
    EXPECT_THAT(adit.Output(), AllOf(HasSubstr("went on"), Not(HasSubstr("stopped"))));
}

TEST_F(StuckScript, ASignalEndsTheProgramAndStopsTheScriptASecondLater) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Process adit(Command("compiled", 600, /*quit=*/false));
        adit.WaitForOutput("loops at");
        adit.Signal(signal);
        ASSERT_EQ(adit.Wait(10), 0) << adit.Output();
        EXPECT_THAT(adit.Output(), HasSubstr(LoopLine(adit.Output()) + "the script was stopped a second after the "
                                                                       "program was asked to end\nstack traceback:"));
    }
}

}  // namespace
}  // namespace adit::test
