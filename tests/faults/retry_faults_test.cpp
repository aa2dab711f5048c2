#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "base/file.h"
#include "support/process.h"
#include "support/update_rig.h"

// These run the real program. ADIT_LONG=1 makes them thorough.
namespace adit::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Le;

// A player who declines the download and retries every failure, at once, at the frame rate of a device.
constexpr const char* kDeclining = R"lua(
local boot = Game.Boot
function Game.Boot()
  Engine.Application.targetFrameRate = 30
  boot()
end
function Game.Decide(step)
  if step ~= "Hotfixing" then return Answer("retry") end
  Answer()
end
)lua";

/// What the content server is asked for: the server selection, the version and the manifest.
int CountRequests(const ContentServer& server) {
    return server.Count("/gameArea") + server.Count("/version") + server.Count(".abb");
}

TEST(RetryFaults, APlayerWhoDeclinesOrRetriesAtOnceIsPacedAndTheProgramIdles) {
    struct Storm {
        const char* name;
        std::function<void(UpdateRig&)> fault;

        // The most requests there can be in the window, by the pauses of at least 1, 2, 4 and 8 s that grow from
        // failure to failure: in the check, one server selection and then a version request, one with its manifest,
        // or one manifest request, at 0, 1, 3, 7 and 15 s; in the server selection, tries 1 s apart in series of four,
        // which pauses of 1, 2 and 4 s separate.
        int mostInEightSeconds;
        int mostInTwentySeconds;
    };
    const Storm storms[] = {
        {"a manifest missing, retried", [](UpdateRig& rig) { rig.server.Inject(".abb", Fault::NotFound); }, 1 + 1 + 4,
         1 + 1 + 5},
        {"the download declined", [](UpdateRig&) {}, 1 + 4 * 2, 1 + 5 * 2},
        {"a failing version request, retried",
         [](UpdateRig& rig) { rig.server.Inject("/version", Fault::ServerError); }, 1 + 4, 1 + 5},
        {"a failing server selection, retried",
         [](UpdateRig& rig) { rig.server.Inject("/gameArea", Fault::ServerError); }, 8, 16},

        // A server that answers anything.
        {"a web page for the version, retried",
         [](UpdateRig& rig) { rig.server.Answer("/version", "<html><body>Sign in</body></html>"); }, 1 + 4, 1 + 5},
        {"a truncated manifest, retried", [](UpdateRig& rig) { rig.server.Inject(".abb", Fault::Truncate); }, 1 + 1 + 4,
         1 + 1 + 5},
        {"a web page for the server selection, retried",
         [](UpdateRig& rig) { rig.server.Answer("/gameArea", "<html><body>Sign in</body></html>"); }, 8, 16},
    };
    // Each storm is its own program, all at once, so that the test lasts one window and not one for each.
    std::vector<std::unique_ptr<UpdateRig>> rigs;
    std::vector<std::unique_ptr<Process>> programs;
    for (const Storm& storm : storms) {
        rigs.push_back(std::make_unique<UpdateRig>(kDeclining));
        rigs.back()->Publish({"1.0.1"});
        storm.fault(*rigs.back());
    }
    const auto start = std::chrono::steady_clock::now();
    for (const auto& rig : rigs) programs.push_back(std::make_unique<Process>(rig->Command()));

    const double window = IsLongRun() ? 20 : 8;
    std::this_thread::sleep_until(start + std::chrono::duration<double>(window));
    std::vector<int> counts;
    for (const auto& rig : rigs) counts.push_back(CountRequests(rig->server));
    for (size_t i = 0; i < std::size(storms); ++i) {
        const int most = IsLongRun() ? storms[i].mostInTwentySeconds : storms[i].mostInEightSeconds;
        EXPECT_THAT(counts[i], Le(most)) << storms[i].name << '\n' << programs[i]->Output();
        // However slowly it started.
        programs[i]->WaitForOutput(": the next try is in ");
    }

    // Over two seconds of its pauses, each uses little of a processor.
    std::vector<double> used;
    for (const auto& program : programs) used.push_back(program->CpuSeconds());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (size_t i = 0; i < std::size(storms); ++i)
        EXPECT_THAT(programs[i]->CpuSeconds() - used[i], Le(0.5)) << storms[i].name;
}

TEST(RetryFaults, ARetryAndThenANoEntersTheInstalledGameWithoutAskingAgain) {
    UpdateRig rig(R"lua(
local retries = 0
function Game.OnEntered() print("entered " .. edition) Engine.Application.Quit() end
function Game.Decide(step)
  if step == "Hotfixing" then return Answer("sure") end
  if step == "RequestHotfixManifest" and retries < 1 then
    retries = retries + 1
    return Answer("retry")
  end
  Answer()
end
)lua");
    rig.Publish({"1.0.1"});
    // Nothing can be downloaded.
    Process adit(OnAFullDisk(rig.Command()));
    ASSERT_EQ(adit.Wait(), 0) << adit.Output();
    const std::string log = adit.Output();
    EXPECT_THAT(log, testing::ContainsRegex("asked Hotfixing(.|\n)*asked RequestHotfixManifest(.|\n)*: the next "
                                            "try is in (.|\n)*asked Hotfixing(.|\n)*asked "
                                            "RequestHotfixManifest(.|\n)*entered 1.0.0"));
    EXPECT_EQ(rig.server.Count("/version"), 2);
    EXPECT_EQ(log.find("booted"), log.rfind("booted")) << "one VM, one launch pass";
    EXPECT_EQ(rig.PersistedVersion(), "");
}

}  // namespace
}  // namespace adit::test
