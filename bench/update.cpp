/*
 * Times an update from one published version to the next against shell tools that fetch, hash and
 * sync the same files, and compares peak memory with that of a launch at the first version. The
 * program runs as a child process whose output marks its progress. Each version must be published
 * before the launch that waits for it.
 */
#include <chrono>

#include "base/error.h"
#include "benchmarks.h"
#include "support/process.h"
#include "support/update_rig.h"

namespace adit::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMiB = 1 << 20;

struct Cost {
    // These defaults lose to any real measurement, so the first round's min and max replace both.
    double milliseconds = 1e9;
    double peakMemory = 0;
};

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunShell(const std::string& script) {
    // With -e the script stops at a failing command, so a failed cd or curl is not followed by the
    // next step.
    test::Process shell({"bash", "-ec", script});
    if (shell.Wait(600) != 0) throw base::Error("{} failed:\n{}", script, shell.Output());
}

/// So that no run pays for the writes of the one before it.
void StartAfresh(const test::UpdateRig& rig) {
    fs::remove_all(rig.Data());
    fs::create_directories(rig.Data());
    RunShell(fmt::format("sync -f '{}'", rig.Data().string()));
}

/// The time is from the first boot of the scripts to the second: the check, both scans, the download and the save.
Cost Launch(const test::UpdateRig& rig, const std::string& version) {
    StartAfresh(rig);
    std::vector<std::string> command = rig.Command();
    command.push_back("--uncapped");
    test::Process adit(command);
    adit.WaitForOutput("booted 1.0.0");
    const Clock::time_point start = Clock::now();
    adit.WaitForOutput("booted " + version);
    const double milliseconds = MillisecondsSince(start);
    // Peak memory is read only after this point, so it covers entering too, while the time has
    // already been taken.
    adit.WaitForOutput("entered " + version);
    return {milliseconds, adit.PeakMemory()};
}

/// Six transfers at a time, SHA-1 of the files on six processors, and a sync of the files.
double FetchByHand(const test::UpdateRig& rig, int files) {
    StartAfresh(rig);
    const std::string folder = rig.Served("bundles/filler").lexically_relative(rig.server.Tree().Path());
    const Clock::time_point start = Clock::now();
    // For 200 files curl expands [0-199], and xargs hands out (200 + 5) / 6 = 34 names at a time:
    // five groups of 34 and one of 30, one for each process.
    RunShell(
        fmt::format("cd '{}'; curl -sSf --noproxy '*' --parallel --parallel-immediate --parallel-max 6 -O "
                    "'{}/[0-{}]'; ls | xargs -P 6 -n {} sha1sum; sync -- *",
                    rig.Data().string(), rig.server.Url(folder), files - 1, (files + 5) / 6));
    return MillisecondsSince(start);
}

}  // namespace

Rows Update() {
    constexpr int kBundles = 200;
    test::UpdateRig rig(test::kUnattended);
    const double plainMemory = Launch(rig, "1.0.0").peakMemory;

    rig.Publish({.version = "1.0.1", .fillers = kBundles, .fillerSize = 1'000'000});
    Cost many;
    double byHand = 1e9;
    for (int round = 0; round < 5; ++round) {
        const Cost cost = Launch(rig, "1.0.1");
        // Keeps the best time but the worst peak. Launches and fetches alternate, so a slow spell
        // of the machine can touch both sides.
        many = {std::min(many.milliseconds, cost.milliseconds), std::max(many.peakMemory, cost.peakMemory)};
        byHand = std::min(byHand, FetchByHand(rig, kBundles));
    }

    // Holding this bundle whole in memory would add about 1024 MiB to the peak, which 1 MB files
    // could not reveal.
    rig.Publish({.version = "1.0.2", .fillers = 1, .fillerSize = size_t{1} << 30});
    const Cost huge = Launch(rig, "1.0.2");
    return {
        {"update of 200 x 1 MB / curl, SHA-1, sync", "ms", many.milliseconds, byHand, 1.5},
        {"  growth of peak memory", "MiB", (many.peakMemory - plainMemory) / kMiB, 0, 32},
        {"  the same for one bundle of 1 GiB", "MiB", (huge.peakMemory - plainMemory) / kMiB, 0, 32},
    };
}

}  // namespace adit::bench
