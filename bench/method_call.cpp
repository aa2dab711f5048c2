#include "benchmarks.h"
#include "engine/type_registry.h"
#include "lua/export.h"
#include "support/test_game.h"

namespace adit::bench {
namespace {

/// A component whose methods come from its base, as most engine classes' do.
struct Rig : engine::Component {
    int32_t depth = 0;
};
struct Drill : Rig {
    bool running = false;
};

/// What a row is measured against, in the same VM and the same mode. The older rows' baseline looks up `os` and
/// `difftime` on each turn; the others call a local, as a script that is written for speed does.
struct Baseline {
    std::string_view name;
    std::string_view lua;
};
constexpr Baseline kGlobalDifftime{"os.difftime", "for i = 1, N do os.difftime(i, 7) end"};
constexpr Baseline kLocalDifftime{"a local os.difftime", "local d = os.difftime for i = 1, N do d(i, 7) end"};
// The loop of the objects' rows, less the object.
constexpr Baseline kObjectsAndDifftime{"a local os.difftime",
                                       "local objs, d = objects, os.difftime for i = 1, N do d(i, 3) end"};
// The same loop with the object fetched, as a comparison with another engine times it: what is left is the read of the
// member alone. Interpreted, the fetch costs about half a call of os.difftime.
constexpr Baseline kFetchAndDifftime{
    "the same fetch and a local os.difftime",
    "local objs, d = objects, os.difftime for i = 1, N do local o = objs[i % 64 + 1] local v = d(i, 3) end"};

/// The calls that scripts make most, each against a call of os.difftime: the host's object and one component, and
/// objects of a class with a base taken in turn, as a loop over the pieces of a scene takes them.
struct Script {
    std::string_view what;
    std::string_view lua;
    double compiledTarget;
    double interpretedTarget;
    Baseline baseline = kGlobalDifftime;
};
constexpr Script kScripts[] = {
    {"method call", "local host = host for i = 1, N do host:MathAnd(i, 7) end", 1.25, 1.25},
    {"inherited method", "local drill = drill for i = 1, N do drill:Sum(i, 7) end", 1.25, 1.25},
    {"static function", "local Util = ScriptHost.Util for i = 1, N do Util.Int(i) end", 1.2, 1.2},
    {"property read", "local host, x = host for i = 1, N do x = host.ChannelId end", 1.25, 1.25},
    {"64 objects in turn, inherited method",
     "local objects = objects for i = 1, N do local o = objects[i % 64 + 1] o:IsNil() end", 1.4, 2.0},
    {"64 objects in turn, inherited property",
     "local objects, x = objects for i = 1, N do local o = objects[i % 64 + 1] x = o.instanceId end", 1.4, 2.0},
    {"static function", "local Util = ScriptHost.Util for i = 1, N do Util.Int(i) end", 1.2, 1.2, kLocalDifftime},
    {"property read", "local host, x = host for i = 1, N do x = host.ChannelId end", 1.25, 1.25, kLocalDifftime},
    {"64 objects in turn, inherited method",
     "local objs, d = objects, os.difftime for i = 1, N do local o = objs[i % 64 + 1] local v = o:IsNil() end", 1.1,
     1.25, kObjectsAndDifftime},
    {"64 objects in turn, inherited property",
     "local objs, d = objects, os.difftime for i = 1, N do local o = objs[i % 64 + 1] local v = o.instanceId end", 1.1,
     1.8, kObjectsAndDifftime},
    {"64 objects in turn, inherited method",
     "local objs, d = objects, os.difftime for i = 1, N do local o = objs[i % 64 + 1] local v = o:IsNil() end", 1.1,
     1.25, kFetchAndDifftime},
    {"64 objects in turn, inherited property",
     "local objs, d = objects, os.difftime for i = 1, N do local o = objs[i % 64 + 1] local v = o.instanceId end", 1.1,
     1.8, kFetchAndDifftime},
};

/// Every row, measured in one VM.
Rows InOneVm() {
    constexpr int kCount = 1'000'000;
    test::TestGame game({}, test::TestGame::kBeforeFirstFrame);
    engine::TypeRegistry::Instance().Register<Drill>("Bench.Drill");
    lua::Scope("Bench").Class<Rig, engine::Component>("Rig").Field<&Rig::depth>("depth").Method(
        "Sum", [](Rig&, int32_t a, int32_t b) { return a + b; });
    lua::Scope("Bench").Class<Drill, Rig>("Drill").Field<&Drill::running>("running");
    game.RunUntilEntered();
    game.Run("drill = Engine.SceneObject('Drill'):AddComponent(Bench.Drill)");
    game.Run("objects = {} for i = 1, 64 do objects[i] = Engine.SceneObject('Piece ' .. i) end");

    Rows rows;
    for (const bool compiled : {true, false}) {
        game.Run(compiled ? "jit.on()" : "jit.off() jit.flush()");
        for (const Script& script : kScripts) {
            game.Run(fmt::format("local N = {} function subject() {} end function baseline() {} end", kCount,
                                 script.lua, script.baseline.lua));
            const auto [subject, baseline] = Race(
                15, [&] { game.Run("subject()"); }, [&] { game.Run("baseline()"); });
            rows.push_back(
                {fmt::format("{}, {} / {}", script.what, compiled ? "compiled" : "interpreted", script.baseline.name),
                 "ns", subject * 1e9 / kCount, baseline * 1e9 / kCount,
                 compiled ? script.compiledTarget : script.interpretedTarget});
        }
    }
    game.Run("jit.on()");
    return rows;
}

}  // namespace

// Where the VM puts its tables and stack moves these figures by a tenth from one VM to the next, so each row gives the
// VM whose ratio is the median of several.
Rows MethodCall() {
    constexpr size_t kVms = 5;
    std::vector<Rows> runs;
    for (size_t vm = 0; vm < kVms; ++vm) runs.push_back(InOneVm());
    Rows rows;
    for (size_t i = 0; i < runs.front().size(); ++i) {
        std::vector<const Row*> ranked;
        for (const Rows& run : runs) ranked.push_back(&run[i]);
        std::sort(ranked.begin(), ranked.end(),
                  [](const Row* a, const Row* b) { return a->figure / a->baseline < b->figure / b->baseline; });
        rows.push_back(*ranked[kVms / 2]);
        rows.back().what += fmt::format(" (median of {} VMs)", kVms);
    }
    return rows;
}

}  // namespace adit::bench
