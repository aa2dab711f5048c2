/*
 * Runs the benchmarks chosen on the command line and prints their rows as a table with a verdict
 * on each. It also holds the timing helper with which benchmarks compare a subject with a
 * baseline.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include <fmt/core.h>

#include "benchmarks.h"

namespace adit::bench {
namespace {

// The names are what the command line accepts. Benchmarks run in this order, whatever the order of
// the arguments.
constexpr std::pair<std::string_view, Rows (*)()> kBenchmarks[] = {
    {"call", MethodCall}, {"panels", Panels},     {"update", Update},
    {"require", Require}, {"messages", Messages}, {"launch", LaunchTime},
    {"idle", IdleFrame},  {"paint", Painting},    {"pixman", PaintingBesidePixman},
    {"peer", BesidePeer},
};

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With kAtMost, a figure of 3 over a baseline of 2 gives 1.5, which meets a target of 2. The
// verdict uses the unrounded value.
void Print(const Row& row) {
    const bool relative = row.baseline != 0;
    const double value = relative ? row.figure / row.baseline : row.figure;
    const bool met = row.limit == Row::kAtMost ? value <= row.target : value >= row.target;
    fmt::print("{:<46} {:>18} {:>18} {:>6} {:>9} {}\n", row.what, fmt::format("{:.4g} {}", row.figure, row.unit),
               relative ? fmt::format("{:.4g} {}", row.baseline, row.unit) : "",
               relative ? fmt::format("{:.2f}", value) : "",
               fmt::format("{} {}", row.limit == Row::kAtMost ? "<=" : ">=", row.target), met ? "met" : "MISSED");
    // Shows each row at once, even when the output goes to a pipe.
    std::fflush(stdout);
}

}  // namespace

std::pair<double, double> Race(int rounds, const std::function<void()>& subject,
                               const std::function<void()>& baseline) {
    // Larger than any real run in seconds, so the first round replaces both.
    std::pair<double, double> best{1e9, 1e9};
    for (int round = 0; round < rounds; ++round) {
        best.first = std::min(best.first, SecondsOf(subject));
        best.second = std::min(best.second, SecondsOf(baseline));
    }
    return best;
}

}  // namespace adit::bench

/// With no arguments it runs every benchmark; otherwise those that are named.
int main(int count, char** arguments) {
    using namespace adit::bench;
    fmt::print("{:<46} {:>18} {:>18} {:>6} {:>9}\n", "what", "figure", "baseline", "ratio", "target");
    for (const auto& [name, run] : kBenchmarks) {
        if (count > 1 && std::find(arguments + 1, arguments + count, name) == arguments + count) continue;
        for (const Row& row : run()) Print(row);
    }
}
