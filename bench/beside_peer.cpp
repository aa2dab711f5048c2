#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include <unistd.h>

#include "benchmarks.h"
#include "engine/type_registry.h"
#include "lua/export.h"
#include "support/test_game.h"

namespace adit::bench {
namespace {

/// A component with a field to write, and a value whose method gives a new one.
struct Winch : engine::Component {
    int32_t depth = 0;
};
struct Point {
    float x = 0;
    float y = 0;
};
struct Gear {
    int32_t teeth = 12;
};

/// One loop of the script boundary, written once for the host and once for another engine whose objects are full
/// userdata with their methods in a table, and whose properties are getter and setter methods: what the other engine's
/// scripts write for the same.
struct Loop {
    std::string_view what;
    std::string_view ours;
    std::string_view theirs;
};
constexpr Loop kLoops[] = {
    {"property write", "local winch = winch for i = 1, N do winch.depth = i end",
     "local body = body for i = 1, N do body:setLinearDamping(i) end"},
    {"property read over 10,000 objects in turn",
     "local objs = objects for i = 1, N do local o = objs[i % 10000 + 1] local v = o.instanceId end",
     "local objs = bodies for i = 1, N do local o = objs[i % 10000 + 1] local v = o:getLinearDamping() end"},
    {"method that returns a new host value", "local p = point for i = 1, N do local q = p:Clone() end",
     "local p = transform for i = 1, N do local q = p:clone() end"},
    {"method that returns a new host object", "local g = gear for i = 1, N do local q = g:Clone() end",
     "local p = transform for i = 1, N do local q = p:clone() end"},
};

constexpr int kCount = 1'000'000;
constexpr int kRounds = 15;
constexpr std::string_view kModes[] = {"jit.on()", "jit.off() jit.flush()"};

/// The seconds of the quickest round of each loop in each mode, by "mode loop".
using Seconds = std::map<std::string, double>;

/// One loop's rounds in one mode, which add its best time to `results`: each round's code is compiled anew.
std::string LoopLua(size_t mode, size_t loop, bool theirs) {
    const std::string_view body = theirs ? kLoops[loop].theirs : kLoops[loop].ours;
    return fmt::format(
        "{}\ndo local f = assert(loadstring([=[local N = ... {}]=])) local best = 1e9 "
        "for _ = 1, rounds do local start = clock() f(N) best = math.min(best, clock() - start) end "
        "results[#results + 1] = '{} {} ' .. best end\n",
        kModes[mode], body, mode, loop);
}

/// The same loops in the same rounds, in each mode, or only `loop` of `mode`.
std::string RoundsLua(bool theirs, std::optional<std::pair<size_t, size_t>> only = {}) {
    std::string lua = fmt::format("local N, rounds, results, clock = {}, {}, {{}}, os.clock\n", kCount, kRounds);
    for (size_t mode = 0; mode < std::size(kModes); ++mode)
        for (size_t loop = 0; loop < std::size(kLoops); ++loop)
            if (!only || *only == std::pair{mode, loop}) lua += LoopLua(mode, loop, theirs);
    return lua + "jit.on()\nreturn table.concat(results, '\\n')\n";
}

Seconds Parse(const std::string& text) {
    Seconds seconds;
    size_t mode, loop;
    double value;
    int used = 0;
    for (const char* at = text.c_str(); std::sscanf(at, "%zu %zu %lf%n", &mode, &loop, &value, &used) == 3; at += used)
        seconds[fmt::format("{} {}", mode, loop)] = value;
    return seconds;
}

/// Runs the loops in the other engine, with no window and no sound, or nothing if it is not there.
Seconds Theirs(const std::filesystem::path& folder) {
    std::ofstream(folder / "conf.lua") << R"(function love.conf(t)
    t.window = false
    for _, name in ipairs({ "audio", "font", "graphics", "image", "joystick", "keyboard", "mouse", "sound", "system",
                            "thread", "touch", "video", "window" }) do t.modules[name] = false end
end)";
    std::ofstream(folder / "main.lua") << "local world = love.physics.newWorld(0, 0)\n"
                                          "body = love.physics.newBody(world, 0, 0, 'dynamic')\n"
                                          "bodies = {} for i = 1, 10000 do bodies[i] = "
                                          "love.physics.newBody(world, i, 0, 'dynamic') end\n"
                                          "transform = love.math.newTransform()\n"
                                          "io.write(assert(loadstring([==[" +
                                              RoundsLua(true) + "]==]))()) io.flush() os.exit(0)\n";
    const std::string command = fmt::format("love '{}' 2>/dev/null", folder.string());
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return Parse(output);
}

// Each loop in a call of its own, which the script's time limit allows.
Seconds Ours(test::TestGame& game) {
    std::string results;
    for (size_t mode = 0; mode < std::size(kModes); ++mode)
        for (size_t loop = 0; loop < std::size(kLoops); ++loop)
            results += game.Run(RoundsLua(false, std::pair{mode, loop})) + "\n";
    return Parse(results);
}

}  // namespace

// Each row is the median of five runs, the other engine's loops and the host's in turn.
Rows BesidePeer() {
    test::TestGame game({}, test::TestGame::kBeforeFirstFrame);
    engine::TypeRegistry::Instance().Register<Winch>("Bench.Winch");
    lua::Scope("Bench").Class<Winch, engine::Component>("Winch").Field<&Winch::depth>("depth");
    lua::Scope("Bench").Class<Point>("Point").Constructor<>().Method("Clone", [](const Point& point) { return point; });
    lua::Scope("Bench")
        .Class<Gear>("Gear")
        .Static("Make", [] { return std::make_shared<Gear>(); })
        .Method("Clone", [](const Gear& gear) { return std::make_shared<Gear>(gear); });
    game.RunUntilEntered();
    game.Run(
        "winch = Engine.SceneObject('Winch'):AddComponent(Bench.Winch) point = Bench.Point() gear = Bench.Gear.Make() "
        "objects = {} for i = 1, 10000 do objects[i] = Engine.SceneObject('Piece ' .. i) end");

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / fmt::format("adit-peer-{}", getpid());
    std::filesystem::create_directories(folder);
    constexpr int kRuns = 5;
    std::vector<std::pair<Seconds, Seconds>> runs;
    for (int run = 0; run < kRuns; ++run) runs.emplace_back(Theirs(folder), Ours(game));
    std::filesystem::remove_all(folder);

    Rows rows;
    for (size_t mode = 0; mode < std::size(kModes); ++mode) {
        for (size_t loop = 0; loop < std::size(kLoops); ++loop) {
            const std::string key = fmt::format("{} {}", mode, loop);
            std::vector<std::pair<double, double>> taken;
            for (const auto& [theirs, ours] : runs)
                if (theirs.contains(key) && ours.contains(key)) taken.emplace_back(ours.at(key), theirs.at(key));
            if (taken.empty()) continue;
            std::sort(taken.begin(), taken.end(),
                      [](const auto& a, const auto& b) { return a.first / a.second < b.first / b.second; });
            const auto [ours, theirs] = taken[taken.size() / 2];
            rows.push_back({fmt::format("{}, {} / another engine's (median of {} runs)", kLoops[loop].what,
                                        mode == 0 ? "compiled" : "interpreted", taken.size()),
                            "ns", ours * 1e9 / kCount, theirs * 1e9 / kCount, 1.1});
        }
    }
    return rows;
}

}  // namespace adit::bench
