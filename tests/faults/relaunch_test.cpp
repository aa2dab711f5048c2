/*
 * Makes one run of the program launch its game again and again, and checks that what it holds at
 * the end is what it held halfway. The Lua script drives this: it counts the passes in the host's
 * restart counter, leaves work pending in each, prints ten "state" readings and quits on the last
 * pass. The test only waits for the exit, then reads the readings back from the output, so their
 * number, order and format must match on both sides.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/process.h"
#include "support/update_rig.h"

namespace adit::faults {
namespace {

// Each pass leaves panels open, and timers, requests, loads, tweens and waits pending; then it launches again.
constexpr const char* kRestless = R"lua(
local host = LuaToGameInterface.Instance
local function ignore() end
local function refuse(name, why) error(name .. ": " .. why) end
GameManager = { UIManager = { OnPanelOpenSuccess = ignore, OnPanelOpenFailure = refuse, OnPanelDestroy = ignore } }
Busy = { ballast = ("x"):rep(100000) }

function Busy.OnCreate(object)
  local panel = object:GetComponent(ScriptHost.PanelBehaviour)
  panel:TimedInvoke(error, 1000)
  panel:ReigsterUpdate(ignore)
  object:GetComponent(Engine.UI.Button).onClick:AddListener(error)
  Engine.Tweening.Tweens.Scale(object.transform, 2, 1000)
end

local function report()
  local status = io.open("/proc/self/status")
  local text = status:read("*a")
  status:close()
  local probe = require("socket.core").tcp()
  probe:bind("127.0.0.1", 0)
  print(("state %s %s %d ."):format(text:match("RssAnon:%s*(%d+)"), text:match("Threads:%s*(%d+)"), probe:getfd()))
  probe:close()
end

function Game.OnEntered()
  local pass = host:GetRestartTimes() + 1
  host:SetRestartTime(pass)
  -- The allocator settles over the first few dozen passes. Five readings at the middle and five at the end; the
  -- least of each is what stays.
  if (pass > passes / 2 - 5 and pass <= passes / 2) or pass > passes - 5 then report() end
  if pass == passes then return host:Quit() end

  for _ = 1, 20 do ScriptHost.UIManager.OpenPanel("Busy") end
  silent = require("socket.core").tcp()
  silent:bind("127.0.0.1", 0)
  silent:listen()
  host:SendHttpForGet("http://127.0.0.1:" .. select(2, silent:getsockname()), error)
  Scheduler.SceneScheduler.SceneStateChanged:AddListener(error)
  Routine.Start(Routine.WaitSeconds, 1000)
  Beats.Update:AddListener(ignore)
  Scheduler.AssetScheduler.AssetTerminal():RequestAssetAsync("Heavy", "", ignore)
  Scheduler.SceneScheduler.Instance:LoadScene("LaunchScene", Engine.LoadSceneMode.Single)
end
)lua";

// One reading, with its fields in the order in which the script prints them. The descriptor is the
// number that a newly opened socket got. The system hands out the lowest free number, so
// descriptors that stay open push it up.
struct State {
    int kilobytes, threads, firstFreeDescriptor;
};

TEST(Relaunch, AgainAndAgainLeavesMemoryThreadsAndDescriptorsFlat) {
    // With 160 passes the readings come from passes 76 to 80 and 156 to 160.
    const int passes = test::IsLongRun() ? 400 : 160;
    test::UpdateRig rig(
        fmt::format("passes = {}{}{}", passes, test::kUnattended, kRestless) + "function Game.Decide() Answer() end",
        {{"bundles/busy/Busy_uipkg.template.json",
          R"({"components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Button"}]})"},
         {"bundles/heavy/Heavy.bytes", std::string(500'000, 'x')}});
    std::vector<std::string> command = rig.Command();
    command.push_back("--uncapped");

    test::Process adit(command);

    ASSERT_EQ(adit.Wait(170), 0);
    std::vector<State> states;
    for (const std::string& line : base::Split(adit.Output(), '\n')) {
        // The script hands Lua's error function itself to its timers, its request and its scene
        // listener, so one that fires raises an error.
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        State state{};
        // Other lines of the log convert fewer than three numbers and are passed over.
        if (std::sscanf(line.c_str(), "%*s [info] state %d %d %d", &state.kilobytes, &state.threads,
                        &state.firstFreeDescriptor) == 3)
            states.push_back(state);
    }
    // The fixed indices below need exactly ten: states[4] is the last reading of the middle,
    // states[9] the last of all.
    ASSERT_EQ(states.size(), 10u);
    const State& middle = states[4];
    const State& end = states[9];
    EXPECT_LE(end.threads, middle.threads + 1);
    // A descriptor lost in each pass would raise this by 80 in the short run.
    EXPECT_LE(end.firstFreeDescriptor, middle.firstFreeDescriptor + 4);
    auto least = [](auto first, auto last) {
        return std::min_element(first, last, [](const State& a, const State& b) { return a.kilobytes < b.kilobytes; })
            ->kilobytes;
    };
    const int grew = least(states.begin() + 5, states.end()) - least(states.begin(), states.begin() + 5);
    RecordProperty("grewKilobytes", grew);

    // A sanitizer holds on to what is freed, and looks for leaks itself. An emulator's memory is the program's too, and
    // keeps its translation of the code that each new VM compiles until its whole cache is full.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (!test::ProgramsAreEmulated()) {
        // In kilobytes. If the 100,000 bytes of ballast stayed from each of the 80 passes between
        // the two groups, that alone would come to about 7,800.
        EXPECT_LT(grew, 4096);
    }
#endif
}

}  // namespace
}  // namespace adit::faults
