/*
 * Checks the handles through which C++ keeps and calls Lua functions, above all a FrameFunction
 * that is dropped, replaced or outlived by its VM while it runs. BellGame makes small Lua
 * functions that append their name to a global string, and a bell lets such a function call back
 * into C++ in the middle of its run. The order of the letters then shows what was called, and a
 * weak table shows what the collector could still not take. The later tests move handles and
 * values and check what stays behind.
 */
#include <gmock/gmock.h>

#include "lua/export.h"
#include "script/lua_manager.h"
#include "support/test_game.h"

namespace adit::lua {
namespace {

using testing::HasSubstr;

/// A script rings it to call back into the test.
struct Bell : engine::Component {
    base::Event<> rung;
};

struct BellGame : test::TestGame {
    BellGame() : TestGame({}, kBeforeFirstFrame) {
        engine::TypeRegistry::Instance().Register<Bell>("Mine.Bell");
        Scope("Mine").Class<Bell, engine::Component>("Bell").Field<&Bell::rung>("rung");
        RunUntilEntered();
        // The keys of alive are weak, so recording a function there does not itself keep it from
        // being collected.
        Run("bell = Engine.SceneObject('Bell'):AddComponent(Mine.Bell) heard = '' "
            "alive = setmetatable({}, { __mode = 'k' })");
        // The lambda looks up onRing at the moment of the ring, so a test can set it later. It
        // must be set before a ringing function is called, as an empty std::function throws.
        m_Rung = engine::FindAll<Bell>().at(0)->rung.Subscribe([this] { onRing(); });
    }

    /// A function that adds its name to what the scripts heard; one that rings first calls onRing.
    FrameFunction Named(std::string_view name, bool rings = false) {
        // Named("s", true) yields a function that first invokes the bell and then appends s, so
        // whatever onRing calls is heard before the function's own name.
        const std::string lua =
            fmt::format("local f = function() {} heard = heard .. '{}' end alive[f] = '{}' return f",
                        rings ? "bell.rung:Invoke()" : "", name, name);
        return core::Base::LuaManager().DoString(lua).at(0).AsFunction();
    }

    std::string Heard() { return Run("local text = heard heard = '' return text"); }

    /// The names of the functions that the collector has not taken.
    std::string Alive() {
        return Run(
            "collectgarbage() local names = {} for _, name in pairs(alive) do names[#names + 1] = name end "
            "table.sort(names) return table.concat(names)");
    }

    std::function<void()> onRing;

private:
    // Declared after onRing and so destroyed before it: the subscription ends while the function
    // it would call still exists.
    base::Subscription m_Rung;
};

TEST(FrameFunctions, OneMayDropItselfOrCallAnotherWhileItRunsAndAnErrorLeavesTheStackAsItWas) {
    BellGame game;
    FrameFunction a = game.Named("a");
    FrameFunction b = game.Named("b");
    a.CallIfLive();
    b.CallIfLive();
    a.CallIfLive();
    EXPECT_EQ(game.Heard(), "aba");
    EXPECT_EQ(game.Run("return 1, 2"), "1, 2");

    FrameFunction self = game.Named("s", true);
    // The running function loses its last C++ handle here and then another is called on top of it,
    // yet it must still finish and append its name.
    game.onRing = [&] {
        self = {};
        a.CallIfLive();
    };
    self.CallIfLive();
    // The handle is empty by now, so this adds nothing. The first call gave a and then s, the
    // temporary adds n and the last call a, hence asna.
    self.CallIfLive();
    b = {};
    game.Named("n").CallIfLive();
    a.CallIfLive();
    EXPECT_EQ(game.Heard(), "asna");
    EXPECT_EQ(game.Alive(), "a");

    const FrameFunction failing =
        core::Base::LuaManager().DoString("return function() error('boom') end").at(0).AsFunction();
    try {
        failing.CallIfLive();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_THAT(error.what(), HasSubstr("boom"));
        EXPECT_THAT(error.Trace(), HasSubstr("stack traceback:"));
    }
    a.CallIfLive();
    EXPECT_EQ(game.Heard(), "a");
    EXPECT_EQ(game.Run("return 1, 2"), "1, 2");

    // More than the stack keeps: the rest are called from the registry.
    std::vector<FrameFunction> many;
    for (int count = 0; count < 3000; ++count) many.push_back(game.Named("."));
    // The second round repeats the calls once the functions have found their places, so both the
    // first and a later call are covered for those on the stack and those beyond it.
    for (int round = 0; round < 2; ++round)
        for (const FrameFunction& function : many) function.CallIfLive();
    EXPECT_EQ(game.Heard(), std::string(6000, '.'));
    EXPECT_EQ(game.Run("return 1, 2"), "1, 2");
}

TEST(FrameFunctions, OneWhoseVmClosesWhileItRunsIsNotCalledAgain) {
    BellGame game;
    const FrameFunction before = game.Named("b");
    before.CallIfLive();
    const FrameFunction closing = game.Named("c", true);
    // The Lua state closes underneath the function that is running, and the call must still return
    // to C++ without an exception. Afterwards the handles test as false, also the one that was
    // idle.
    game.onRing = [] { core::Base::LuaManager().Dispose(); };

    EXPECT_NO_THROW(closing.CallIfLive());
    EXPECT_FALSE(closing);
    EXPECT_FALSE(before);
    EXPECT_NO_THROW(closing.CallIfLive());
    EXPECT_NO_THROW(before.CallIfLive());
}

// A FrameFunction keeps a place on the stack for its function, so nothing may give it another function behind its back.
static_assert(!std::is_convertible_v<FrameFunction&, ScriptFunction&>);

TEST(FrameFunctions, AHandleMovedFromIsEmptyAndCallsNothing) {
    BellGame game;
    ScriptFunction from = game.Named("a").Function();
    ScriptFunction to = std::move(from);
    EXPECT_FALSE(from);
    EXPECT_EQ(from.Identity(), (std::pair<const void*, const void*>()));
    from.Call();
    EXPECT_TRUE(from.Invoke().empty());
    EXPECT_EQ(game.Heard(), "");
    from = std::move(to);
    EXPECT_FALSE(to);
    from.Call();
    EXPECT_EQ(game.Heard(), "a");

    ScriptTable table = core::Base::LuaManager().DoString("return { 7 }").at(0).AsTable();
    const ScriptTable taken = std::move(table);
    EXPECT_FALSE(table);
    EXPECT_EQ(taken.RawGet(1).AsNumber(), 7);
    // An empty table has no value to offer and throws, unlike an empty function, whose call does
    // nothing.
    EXPECT_THROW(table.RawGet(1), base::Error);

    FrameFunction frame = game.Named("b");
    frame.CallIfLive();
    FrameFunction moved = std::move(frame);
    EXPECT_FALSE(frame);
    frame.CallIfLive();
    moved.CallIfLive();
    EXPECT_EQ(game.Heard(), "bb");

    // Once it has its place, each new function is called and not the old one, which is let go.
    std::string expected;
    // Round 2999 is odd, so the last function is a d. It alone survives from the loop, next to the
    // a that from still holds, which gives ad below.
    for (int round = 0; round < 3000; ++round) {
        moved = game.Named(round % 2 ? "d" : "c").Function();
        moved.CallIfLive();
        moved.CallIfLive();
        expected += round % 2 ? "dd" : "cc";
    }
    EXPECT_EQ(game.Heard(), expected);
    EXPECT_EQ(game.Alive(), "ad");
    EXPECT_EQ(game.Run("return 1, 2"), "1, 2");
}

TEST(ScriptValues, OneMovedFromIsNilWhateverItHeld) {
    BellGame game;
    ScriptValues held = core::Base::LuaManager().DoString("return {}, print, 'text', 7, true, bell, bell.rung");
    held.push_back(*engine::FindAll<Bell>().at(0));
    held.push_back(std::make_shared<int>(7));
    held.push_back(ScriptValue::Borrow("borrowed"));
    for (size_t i = 0; i < held.size(); ++i) {
        // Moving from a copy leaves held[i] intact, so its kind can be compared with that of the
        // value moved out.
        ScriptValue from = held[i];
        const ScriptValue to = std::move(from);
        EXPECT_EQ(to.GetKind(), held[i].GetKind()) << i;
        EXPECT_TRUE(from.IsNil()) << i;
        EXPECT_EQ(from.ToText(), "") << i;
        from = ScriptValue(7);
        ScriptValue assigned;
        assigned = std::move(from);
        EXPECT_TRUE(from.IsNil()) << i;
        EXPECT_EQ(assigned.AsNumber(), 7) << i;
    }

    Reference reference = held[0].AsTable();
    const Reference taken = std::move(reference);
    EXPECT_FALSE(reference);
    EXPECT_TRUE(ScriptValue(reference).IsNil());
    EXPECT_EQ(taken, held[0].AsTable());
    EXPECT_THROW(reference.State(), base::Error);
    const ScriptTable table = held[0].AsTable();
    // An empty reference is stored as nil and not refused, although asking it for its state
    // throws.
    table.Set("moved", reference);
    EXPECT_TRUE(table.Get("moved").IsNil());
}

}  // namespace
}  // namespace adit::lua
