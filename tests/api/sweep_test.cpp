/*
 * Walks the exported Lua surface class by class and calls its members with one bad argument at a
 * time among otherwise fitting ones. A Sweep owns the game for one class, and its Run goes from
 * members to overloads to argument positions. SoundValue finds a fitting value for a parameter
 * type, if need be by calling other exported members, so it and ResultNamed call each other up to
 * a depth limit. All calls go through Call, which turns a Lua error into an empty optional.
 */
#include <typeindex>
#include <unordered_map>

#include <gtest/gtest.h>

#include "device/ad_mediation.h"
#include "engine/physics/physics.h"
#include "engine/render/display.h"
#include "engine/render/input.h"
#include "lua/export.h"
#include "script/lua_manager.h"
#include "support/sounds.h"
#include "support/test_game.h"

// Calls every exported member with what a script should never pass. Each call must return or raise a Lua error, and the
// frames that follow must survive whatever it stored. Under the sanitizers, that says much.
namespace adit::api {
namespace {

using lua::ClassInfo;
using lua::Member;
using lua::ScriptValue;
using lua::ScriptValues;

// Each shard takes every eighth class: shard 3 sweeps classes 3, 11, 19 and so on.
constexpr size_t kShards = 8;

// SoundValue takes the first of these that a type accepts, so their order is an order of
// preference. The script runs anew for each search, which gives fresh tables and objects even if
// an earlier call changed the last ones.
constexpr std::string_view kPlainValues = R"lua(
local V = Engine.Vector3
return 1, "1", true, function() end, {}, { id = "1" }, V(1, 2, 3), Engine.Vector2(1, 2), Engine.Color(1, 1, 1),
       Engine.Quaternion.identity, Engine.Rect(0, 0, 4, 4), Engine.Transform, { V(1, 0, 0), V(0, 1, 0) }, Engine.IntList()
)lua";

// Numbers here lie on or past the edges of 32-bit and 64-bit integers, or are not finite. Two
// values are handles to destroyed objects, one table contains itself, and one has a single huge
// key that could mislead code which sizes an array by it. The script runs once per Sweep, so the
// calls share these values.
constexpr std::string_view kHostileValues = R"lua(
local nan, huge = 0 / 0, math.huge
local dead = Engine.SceneObject()
local deadPart = dead.transform
Engine.Object.DestroyImmediate(dead)
local cyclic = {}
cyclic[1], cyclic.self = cyclic, cyclic
return nil, false, 0, -1, 0.5, 2^31 - 1, -2^31, 2^53, -2^63, 1e308, huge, -huge, nan,
       "", "\255\192{0\0:%n", ("{0}"):rep(5000), cyclic, { nan, huge, -1 }, { [2^30] = 1 }, io.stdout,
       newproxy(), require("ffi").new("int[2]", 7, 8),
       function() error("a failing callback") end, dead, deadPart,
       Engine.Vector2(nan, huge), Engine.Vector3(nan, huge, -huge), Engine.Vector3(1e38, -1e38, 1e38), Engine.Vector3(),
       Engine.Quaternion(nan, 0, 0, 0), Engine.Color(nan, huge, -1e38), Engine.Rect(nan, -huge, huge, -1)
)lua";

// What no constructor gives, by the name of its class.
constexpr std::pair<std::string_view, std::string_view> kRareValues[] = {
    {"Engine.AudioClip", "Engine.Resources.Load 'clip'"},
    {"Engine.TextAsset", "Engine.Resources.Load 'text'"},
    {"Engine.AnimationState",
     "Engine.Resources.Load('animated'):Instantiate():GetComponent('Animation'):GetAnimationState 'a'"},
    {"Engine.AssetBundle", "Scheduler.AssetScheduler.AssetTerminal():RequestAssetAsync('bundles/lua/code').Asset"},
    {"Engine.Tweening.Tween", "Engine.Tweening.Tweens.Scale(Engine.SceneObject().transform, 2, 1)"},
    {"Event<number, number>", "Beats.Update"},
};

// These are the files that the Load expressions in kRareValues ask for. The clip must be named
// "a", because the animation state is looked up by that name.
test::Content WithRareAssets() {
    return {
        .files = {{"resources/clip.wav", test::SteadyWav(0.1)},
                  {"resources/text.txt", "text"},
                  {"resources/animated.template.json",
                   R"({"components": [{"type": "Animation", "clips": [{"type": "AnimationClip", "name": "a"}]}]})"}}};
}

template <class... Records>
ScriptValues NewRecords() {
    return {ScriptValue::Copy(Records())...};
}

class Sweep {
public:
    // Moving into the game's folder makes relative paths passed to exported members resolve there.
    // The live empty object added last covers the case of a valid object that lacks the expected
    // components.
    Sweep() {
        std::filesystem::current_path(m_Game.Folder().Path());
        m_Hostile = Vm().DoString(kHostileValues);
        m_Hostile.emplace_back(m_Game.Spawn("{}"));
    }

    // Errors are taken after Quit so that those logged while shutting down are dropped too. The
    // old working folder is restored here because m_Game is destroyed only after this body.
    ~Sweep() {
        m_Game.Quit();
        m_Game.TakeErrors();
        std::filesystem::current_path(m_WorkingFolder);
    }

    void Run(const ClassInfo& info) {
        for (const Member& member : info.members) {
            SCOPED_TRACE(info.fullName + '.' + member.name);
            // The first call passes no arguments at all, before the overloads are tried.
            Call(member, {});
            for (const lua::Overload& overload : member.overloads) Run(member, overload);
            // Stepping and drawing make the engine use whatever the calls stored. The objects made
            // for this member are destroyed only afterwards.
            m_Game.Step(2);
            engine::Display::Instance().Draw();
            for (const engine::Handle<engine::Object>& made : std::exchange(m_Made, {})) engine::DestroyImmediate(made);
        }
    }

private:
    lua::Vm& Vm() { return *core::Base::LuaManager().GetLuaState(); }

    void Run(const Member& member, const lua::Overload& overload) {
        // With two parameters the calls are (bad, sound), (sound, bad) and last (sound, sound).
        // Arguments are built again for each position, since earlier calls may have changed or
        // destroyed them.
        for (size_t position = 0; position <= overload.parameters.size(); ++position) {
            const std::optional<ScriptValues> sound = SoundArguments(overload, 0);
            if (!sound) return ADD_FAILURE() << "no way to get arguments for " << member.Signature(overload);
            if (position == overload.parameters.size()) return (void)Call(member, *sound);
            for (const ScriptValue& hostile : m_Hostile) {
                ScriptValues arguments = *sound;
                arguments[position] = hostile;
                // Frames are costly, so a step follows only a call that returned and had its bad
                // value after the first position.
                if (Call(member, arguments) && position > 0) m_Game.Step();
            }
        }
    }

    std::optional<ScriptValues> SoundArguments(const lua::Overload& overload, int depth) {
        ScriptValues arguments;
        for (const lua::ValueType* type : overload.parameters) {
            const std::optional<ScriptValue> value = SoundValue(*type, depth);
            if (!value) return std::nullopt;
            arguments.push_back(*value);
        }
        return arguments;
    }

    /// A plain value, a new engine object, or what some other member gives.
    std::optional<ScriptValue> SoundValue(const lua::ValueType& type, int depth) {
        // The search goes from cheap to costly: plain values, records, rare expressions, a class's
        // Instance, a new object, then the result of any member.
        for (const ScriptValue& value : Vm().DoString(kPlainValues))
            if (Accepts(type, value)) return value;

        // A trailing ? marks an optional type and would keep the name from matching a class.
        std::string name = type.name();
        if (name.ends_with('?')) name.pop_back();
        for (const ScriptValue& record : m_Records)
            if (Accepts(type, record)) return record;
        for (const auto& [rare, expression] : kRareValues)
            if (rare == name) return Vm().DoString(fmt::format("return {}", expression)).at(0);
        // Instance is tried before a new object is made, so a singleton is represented by its live
        // instance.
        if (const auto value = ResultNamed(name, type, depth, true)) return value;
        if (const ScriptValue object = NewEngineObject(name); Accepts(type, object)) return object;
        if (const auto value = ResultNamed(name, type, depth, false)) return value;
        // Nil is the last resort and counts as a found value. The empty optional means that
        // nothing fits, which Run reports as a failure.
        return Accepts(type, nullptr, true) ? std::optional<ScriptValue>(nullptr) : std::nullopt;
    }

    std::optional<ScriptValue> ResultNamed(const std::string& name, const lua::ValueType& type, int depth,
                                           bool onlyInstance) {
        const std::deque<ClassInfo>& classes = lua::Surface::Instance().Classes();
        // The depth limit ends the recursion for types that can be had only from members which
        // need the same type again.
        for (size_t i = 0; depth < 3 && i < classes.size(); ++i) {
            for (const Member& member : classes[i].members) {
                if (onlyInstance && member.name != "Instance") continue;
                for (const lua::Overload& overload : member.overloads) {
                    const std::string result = overload.result();
                    // An Instance member also counts when its declared result has another name
                    // than its class. Accepts then decides by the actual value.
                    if (result != name && result != name + '?' &&
                        !(member.name == "Instance" && classes[i].fullName == name))
                        continue;
                    const std::optional<ScriptValues> arguments = SoundArguments(overload, depth + 1);
                    const std::optional<ScriptValues> results = arguments ? Call(member, *arguments) : std::nullopt;
                    if (results && !results->empty() && Accepts(type, results->front())) return results->front();
                }
            }
        }
        return std::nullopt;
    }

    ScriptValue NewEngineObject(const std::string& name) {
        const engine::Handle<engine::SceneObject> object = m_Game.Spawn(R"({"children": [{"name": "1"}]})");
        m_Made.push_back(object);
        if (name == "Engine.SceneObject" || name == "Engine.Object") return object;

        const auto found = MadeTypes().find(name);
        if (found == MadeTypes().end()) return {};
        const engine::TypeInfo& type = *found->second;
        // The component goes on the child, so members that look at the parent have one to find.
        if (type.isComponent) return object->GetTransform().Child(0).Owner().AddComponent(type);
        std::unique_ptr<engine::Object> asset = type.create();
        // The handle has to be taken before the move, because asset is empty afterwards.
        m_Made.push_back(*asset);
        engine::detail::Adopt(std::move(asset));
        return m_Made.back();
    }

    /// For each exported name, the first class that can be made and is exported as it or as a class derived from it:
    /// an abstract class is stood in for by that one.
    const std::unordered_map<std::string, const engine::TypeInfo*>& MadeTypes() {
        if (!m_MadeTypes.empty()) return m_MadeTypes;
        // One C++ type can be exported under several names, hence the multimap. In the walk up the
        // bases, emplace keeps an existing entry, so the first class that can be made wins for
        // each name.
        std::unordered_multimap<std::type_index, const ClassInfo*> exported;
        for (const ClassInfo& info : lua::Surface::Instance().Classes()) exported.emplace(*info.type, &info);
        for (const engine::TypeInfo& type : engine::TypeRegistry::Instance().All()) {
            if (!type.create) continue;
            const auto [first, last] = exported.equal_range(type.type);
            for (auto at = first; at != last; ++at)
                for (const ClassInfo* info = at->second; info; info = info->Base())
                    m_MadeTypes.emplace(info->fullName, &type);
        }
        return m_MadeTypes;
    }

    bool Accepts(const lua::ValueType& type, const ScriptValue& value, bool evenNil = false) {
        const lua::Entry entry(Vm().State());
        value.Push(entry.Stack());
        // Nil is refused unless asked for. Otherwise an optional parameter would settle for the
        // empty value that NewEngineObject returns for an unknown name.
        return (evenNil || !value.IsNil()) && type.accepts(entry.Stack(), lua_gettop(entry.Stack()), false);
    }

    /// Nothing when the call raised a Lua error.
    std::optional<ScriptValues> Call(const Member& member, ScriptValues arguments) {
        // A constructor expects one more argument in front, so nil fills that place. This must
        // happen before the count is taken for Entry and for the call.
        if (member.kind == Member::Kind::Constructor) arguments.insert(arguments.begin(), nullptr);
        const lua::Entry entry(Vm().State(), static_cast<int>(arguments.size()));
        lua::detail::PushMember(entry.Stack(), member);
        for (const ScriptValue& argument : arguments) argument.Push(entry.Stack());
        try {
            entry.Call(static_cast<int>(arguments.size()), LUA_MULTRET);
        } catch (const lua::ScriptError& failure) {
            // LuaJIT gives this text for a foreign exception that reaches it untranslated. Seeing
            // it means an exported function let a C++ exception escape instead of raising a proper
            // Lua error.
            EXPECT_STRNE(failure.what(), "C++ exception");
            return std::nullopt;
        }
        return entry.Results();
    }

    // Declared before m_Game and read before the constructor body changes the folder, so it holds
    // the folder the test started in.
    const std::filesystem::path m_WorkingFolder = std::filesystem::current_path();
    test::TestGame m_Game{WithRareAssets()};
    const ScriptValues m_Records = NewRecords<base::LogLine, device::AdError, device::AdInfo, device::AdReward,
                                              engine::RaycastHit, engine::Touch>();
    ScriptValues m_Hostile;
    std::vector<engine::Handle<engine::Object>> m_Made;
    std::unordered_map<std::string, const engine::TypeInfo*> m_MadeTypes;
};

class ScriptSurface : public testing::TestWithParam<size_t> {};

TEST_P(ScriptSurface, SurvivesAnyArguments) {
    // The class list is read only once a Sweep has started a game, so the end is tested inside the
    // loop. A new Sweep for each class keeps what one class broke away from the next.
    for (size_t index = GetParam();; index += kShards) {
        Sweep sweep;
        const std::deque<ClassInfo>& classes = lua::Surface::Instance().Classes();
        if (index >= classes.size()) break;
        sweep.Run(classes[index]);
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, ScriptSurface, testing::Range<size_t>(0, kShards));

}  // namespace
}  // namespace adit::api
