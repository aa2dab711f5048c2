/*
 * Times whole launches of the program against launches of an empty one, then starts one more that
 * stays up so that its memory can be read.
 */
#include "base/error.h"
#include "benchmarks.h"
#include "support/process.h"
#include "support/update_rig.h"

namespace adit::bench {
namespace {

// Throws on a nonzero exit, since a launch that failed early would otherwise pass for a quick one.
void RunToItsEnd(const std::vector<std::string>& command) {
    test::Process process(command);
    if (process.Wait() != 0) throw base::Error("{} failed:\n{}", command.front(), process.Output());
}

}  // namespace

Rows LaunchTime() {
    const test::UpdateRig quitting(test::kUnattended + "Game.OnEntered = Engine.Application.Quit");
    std::vector<std::string> command = quitting.Command();
    command.push_back("--uncapped");
    const auto [subject, baseline] = Race(
        30, [&] { RunToItsEnd(command); }, [] { RunToItsEnd({ADIT_EMPTY_PROGRAM}); });

    const test::UpdateRig staying(test::kUnattended);
    test::Process adit(staying.Command());
    adit.WaitForOutput("entered");
    // The first target is a ratio: 30 ms against 15 ms gives 2 and just meets it. The second row
    // has no baseline, so 64 limits the MiB themselves.
    return {{"launch to event 9002 and exit / empty program", "ms", subject * 1e3, baseline * 1e3, 2},
            {"peak memory of that launch", "MiB", adit.PeakMemory() / (1 << 20), 0, 64}};
}

}  // namespace adit::bench
