#include <csignal>

#include <gmock/gmock.h>

#include "support/process.h"
#include "support/raw_server.h"
#include "support/update_rig.h"

// These run the real program. ADIT_LONG=1 makes them thorough.
namespace adit::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// It connects both sessions once the game is entered, and quits $FRAMES frames later. On a connection it sends a lot to
// a peer that does not read, so the quit may also meet a running write.
constexpr const char* kScript = R"lua(
local host, frames = LuaToGameInterface.Instance, tonumber(os.getenv("FRAMES"))
function Game.OnEntered()
  local address, body = "127.0.0.1:" .. os.getenv("PORT"), ("x"):rep(250000)
  LuaEventManager.Instance:AddEventListener(10100, function()
    print("connected")
    for _ = 1, 2 do host:SendMessage(200, body) end
  end)
  host:ConnectServer(address, "ada", "key", 1)
  host:ConnectServer_Chat(address, "ada", "key", 1)
  Routine.Start(function()
    for frame = 1, frames do
      Routine.WaitFrame()
      if frame == 3 then print("dialled") end
    end
    Engine.Application.Quit()
  end)
end
)lua";

/// Well below the 15 seconds after which a connect is given up.
constexpr double kPromptSeconds = 10;

struct QuitWhileConnecting : testing::Test {
    std::vector<std::string> Command(const RawServer& server, int frames) const {
        std::vector<std::string> command = rig.Command();
        command.insert(command.begin(),
                       {"env", "PORT=" + std::to_string(server.Port()), "FRAMES=" + std::to_string(frames)});
        return command;
    }

    /// Gives the log.
    static std::string ExpectCleanEnd(Process& adit) {
        adit.WaitForOutput("Request Connect");
        EXPECT_EQ(adit.Wait(kPromptSeconds), 0) << adit.Output();
        EXPECT_THAT(adit.Output(), Not(HasSubstr("[error]")));
        return adit.Output();
    }

    UpdateRig rig{kUnattended + kScript};
};

TEST_F(QuitWhileConnecting, AnyFrameFromTheRequestToTheFirstWriteWillDo) {
    // It goes on until a few runs have got as far as the connection.
    for (int frames = 0, connected = 0; connected < (IsLongRun() ? 30 : 2) && !HasFailure(); ++frames) {
        ASSERT_LT(frames, 100) << "it never connects";
        SCOPED_TRACE(frames);
        const RawServer server;
        Process adit(Command(server, frames));
        connected += ExpectCleanEnd(adit).find("connected") != std::string::npos;
    }
}

TEST_F(QuitWhileConnecting, AServerThatNeverAnswersIsNotWaitedFor) {
    RawServer server;
    server.Stall();
    for (int frames = 0; frames < (IsLongRun() ? 30 : 4) && !HasFailure(); ++frames) {
        SCOPED_TRACE(frames);
        Process adit(Command(server, frames));
        EXPECT_THAT(ExpectCleanEnd(adit), Not(HasSubstr("connected")));
    }

    Process adit(Command(server, 1'000'000));
    adit.WaitForOutput("dialled");
    adit.Signal(SIGTERM);
    ExpectCleanEnd(adit);
}

}  // namespace
}  // namespace adit::test
