/*
 * Exports a few C++ types to Lua, runs short scripts against them and compares the returned
 * values, or the error text, with tables of expected strings. CartGame registers the types and
 * exports them before the game is entered, then leaves the globals object and cart for the
 * scripts. The checks for host, static and inherited members are shared, so that they can run on
 * fresh and on much used objects. Later tests switch the JIT compiler on and off and expect the
 * same answers, then cover closing the VM, tracebacks, the frame beats and coroutines. Within a
 * test the scripts share one VM, so a case sees what earlier ones left.
 */
#include <gmock/gmock.h>

#include "engine/time.h"
#include "lua/export.h"
#include "lua/frame_reading.h"
#include "script/lua_manager.h"
#include "support/test_game.h"

namespace adit::lua {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One member for each way a value crosses: a plain number, a list that scripts edit in place, an
// event they subscribe to and a callback that C++ or Lua may call.
struct Cart : engine::Component {
    int32_t load = 0;
    std::vector<int32_t> stops;
    base::Event<std::string> arrived;
    base::Callback<int32_t(int32_t)> weigh;
};

/// Its members are all its base's.
struct Tipper : Cart {};

/// An exported base that does not lie at the start of the object.
struct Label {
    std::string text = "ore";
};
// The three 64-bit integers of the first base come before Label, so the address of a Crate is not
// that of its Label. A binding that passed the object's address on unchanged would have Shout read
// those integers as a string.
struct Crate : std::array<int64_t, 3>, Label {
    int32_t weight = 9;
};

/// One of a kind, as the host's object is.
struct Shaft {
    int32_t depth = 40;
};

// The order in the constructor matters: types are registered and exported first, then the game is
// entered, and only then does a script run, because AddComponent(Mine.Cart) needs both the engine
// type and the Lua class.
struct CartGame : test::TestGame {
    CartGame() : TestGame({}, kBeforeFirstFrame) {
        engine::TypeRegistry::Instance().Register<Cart>("Mine.Cart");
        engine::TypeRegistry::Instance().Register<Tipper>("Mine.Tipper");
        // The two Fill overloads return their own kind, so a script can tell which was chosen: 1
        // fits int32_t, while 1.5, 2^40 or a second argument leads to the double one. The pair
        // from Split becomes two Lua results, and the exception from Tip becomes a Lua error.
        Scope("Mine")
            .Class<Cart, engine::Component>("Cart")
            .Field<&Cart::load>("load")
            .Field<&Cart::stops>("stops")
            .Field<&Cart::arrived>("arrived")
            .Field<&Cart::weigh>("weigh")
            .Method("Fill", [](Cart&, int32_t) { return "integer"; })
            .Method("Fill", [](Cart&, double, std::optional<bool>) { return "number"; })
            .Method("Split", [](Cart& cart, int32_t by) { return std::pair(cart.load / by, cart.load % by); })
            .Method("Tip", [](Cart&) -> int { throw base::Error("too heavy"); });
        // No member is added here, so whatever a script finds on a Tipper beyond the engine's
        // members comes from Cart. Errors about such a member name Mine.Cart, the class that
        // declares it.
        Scope("Mine").Class<Tipper, Cart>("Tipper");
        Scope("Mine").Class<Label>("Label").Field<&Label::text>("text").Method(
            "Shout", [](const Label& label) { return label.text + '!'; });
        Scope("Mine").Class<Crate, Label>("Crate").Constructor<>().Field<&Crate::weight>("weight");
        // A name that is no member of Shaft falls through to the indexer, so reading
        // Instance.nothing fails there for want of an integer instead of giving nil as it does for
        // a Cart.
        Scope("Mine")
            .Class<Shaft>("Shaft")
            .StaticProperty("Instance", []() -> Shaft& { return base::Static<Shaft>(); })
            .Field<&Shaft::depth>("depth")
            .Property("water", [](Shaft&) -> int { throw base::Error("flooded"); })
            .Indexer([](Shaft& shaft, int32_t level) { return shaft.depth - level; })
            .Method("Dig", [](Shaft& shaft, int32_t metres) { return shaft.depth += metres; });
        RunUntilEntered();
        Run("object = Engine.SceneObject('Wagon') cart = object:AddComponent(Mine.Cart)");
    }
};

// The caller must first set the globals tipper, a live Mine.Tipper with a load of 7, and dead, a
// destroyed one. The checks leave both as they were, so they can be repeated in the same game.
void ExpectTheSameChecks(CartGame& game);

TEST(Binding, ValuesCrossInBothDirections) {
    CartGame game;
    // The cases run in order on the same cart. A load of 7.9 is cut to 7, so Split(2) gives 3 and
    // 1. Lists count from 0 and are edited in place: { 4, 5 } with 6 added and l[0] set to 3 reads
    // back as 3, 5, 6. A vector is copied on assignment, so v.x = 9 no longer moves the transform.
    // The table lookup shows that an object fetched again is the same Lua key, even after a
    // collection.
    const std::pair<const char*, const char*> cases[] = {
        {"cart.load = 7.9 return cart:Split(2)", "3, 1"},
        {"return cart:Fill(1), cart:Fill(1.5), cart:Fill(1, true), cart:Fill(2^40)", "integer, number, number, number"},
        {"return cart.name, cart.nothing, cart:GetType().fullName", "Wagon, nil, Mine.Cart"},
        {"local t = { [cart] = 1 } collectgarbage() return t[object:GetComponent('Cart')], cart.sceneObject == object",
         "1, true"},
        {"cart.stops = { 4, 5 } local l = cart.stops l:Add(6) l[0] = 3 return cart.stops.Count, "
         "unpack(cart.stops:ToTable())",
         "3, 3, 5, 6"},
        {"cart.weigh = function(n) return n * 2 end return cart.weigh(4)", "8"},
        {"local crate = Mine.Crate() local shouts = {} for i = 1, 40 do shouts[i] = crate:Shout() end "
         "crate.text = 'coal' return shouts[1], shouts[40], crate:Shout(), crate.text, crate.weight",
         "ore!, ore!, coal!, coal, 9"},
        {"local v = Engine.Vector3(1, 2, 3) cart.transform.position = -v * 2 v.x = 9 return cart.transform.position",
         "(-2, -4, -6)"},
        {R"(local log = "" local function a(s) log = log .. s end
            cart.arrived:AddListener(a) cart.arrived:Invoke("x") cart.arrived:RemoveListener(a) cart.arrived:Invoke("y")
            return log)",
         "x"},
    };
    for (const auto& [lua, results] : cases) EXPECT_EQ(game.Run(lua), results) << lua;
}

TEST(Binding, EveryMistakeIsALuaErrorThatNamesTheMember) {
    CartGame game;
    // The list is fetched while its component still lives, so that the test can hold on to a part
    // of a destroyed object as well as to the object itself.
    game.Run(
        "dead = Engine.SceneObject():AddComponent(Mine.Cart) stops = dead.stops Engine.Object.DestroyImmediate(dead)");
    // An integer argument must fit int32_t: 2^31 is one above the largest, 2147483647, and 0/0 is
    // not a number at all. Numbers are quoted by value in the message, other arguments by type.
    // The failed assignment of { 1, 'x' } leaves stops empty, which the next case relies on when
    // it expects a list of 0. The last case calls itself through the C++ callback and has to end
    // in an error before the native stack runs out.
    const std::pair<const char*, const char*> cases[] = {
        {"cart:Split('2')", "Mine.Cart.Split: expected (integer), got (string)"},
        {"cart:Split()", "Mine.Cart.Split: expected (integer), got ()"},
        {"cart:Split(1, 2)", "Mine.Cart.Split: expected (integer), got (the number 1, the number 2)"},
        {"cart:Split(0/0)", "Mine.Cart.Split: expected (integer)"},
        {"cart:Split(2^31)", "Mine.Cart.Split: expected (integer)"},
        {"cart:Fill({})", "expected (integer) or (number, boolean?), got (table)"},
        {"cart.Split(io.stdout, 1)", "expected a Mine.Cart before the colon, got userdata"},
        {"cart.Split(object, 1)", "got Engine.SceneObject"},
        {"cart:Tip()", "Mine.Cart.Tip: too heavy"},
        {"cart.laod = 1", "Mine.Cart.laod: there is no such member"},
        {"cart.arrived = nil", "Mine.Cart.arrived: cannot be assigned"},
        {"GlobalVariable.Event_Hotfix_Message = 1", "GlobalVariable.Event_Hotfix_Message: cannot be assigned"},
        {"cart.stops = { 1, 'x' }", "Mine.Cart.stops: expected (integer[])"},
        {"return cart.stops[0]", "outside a list of 0"},
        {"return dead.load", "the Mine.Cart has been destroyed"},
        {"stops:Add(1)", "has been destroyed"},
        {"cart.weigh = function() end cart.weigh(1)", "must return integer, not nil"},
        {"cart.weigh = function(n) return cart.weigh(n) end cart.weigh(1)", "too deeply"},
    };
    game.Step();
    for (const auto& [lua, message] : cases) EXPECT_THAT(game.ErrorOf(lua), HasSubstr(message)) << lua;
    // IsNil is the question a script may still ask of a destroyed object, so it answers where a
    // property such as load raises an error. The cart is still alive after all the failed calls.
    EXPECT_EQ(game.Run("return dead:IsNil(), cart:IsNil()"), "true, false");
}

// The host's object is one of a kind, a class's table has no object, and the objects of a class share its metatable:
// each finds its members in other ways, and inherited members in other ways than a class's own.
TEST(Binding, TheHostsObjectAClassesTableAndInheritedMembersCheckAllTheSame) {
    CartGame game;
    game.Run(
        "tipper = Engine.SceneObject():AddComponent(Mine.Tipper) tipper.load = 7 "
        "dead = Engine.SceneObject():AddComponent(Mine.Tipper) Engine.Object.DestroyImmediate(dead)");
    // The fresh pass has to come first, since use cannot be undone within a VM. The loop also
    // repeats a failing call: dead.Split is evaluated before pcall starts, so reading a method
    // from a destroyed object must succeed and only the call may fail.
    for (const bool used : {false, true}) {
        if (used) game.Run("for i = 1, 100 do tipper:Split(1) pcall(dead.Split, dead, 1) host:MathAnd(1, 2) end");
        SCOPED_TRACE(used ? "used often" : "fresh");
        ExpectTheSameChecks(game);
    }
}

// A metatable of its own would hide what a script adds to its class's, and cost memory for as long as it lived.
TEST(Binding, AnObjectBehavesByItsClassAloneHoweverOftenItIsUsed) {
    CartGame game;
    // Even places hold a Tipper, odd ones a Cart, and the last a plain SceneObject, which has no
    // Split; hence the test for it in use. Memory is counted after two collections, because
    // objects with finalizers are freed a cycle later than they are found dead. debug.getmetatable
    // is needed to reach the real metatable, as getmetatable returns what __metatable holds. The
    // table extended keeps a shared metatable from being wrapped again for each of its objects.
    game.Run(R"(
        local function use(object, times)
            for i = 1, times do
                if object.Split then object:Split(1) end
                local _ = object.name, object:IsNil()
            end
        end
        local function make(count)
            local made = {}
            for i = 1, count do made[i] = Engine.SceneObject():AddComponent(i % 2 == 0 and Mine.Tipper or Mine.Cart) end
            made[count + 1] = Engine.SceneObject()
            return made
        end
        -- Others first, so that what any use leaves once, as names and compiled code, is there before the count.
        for _, object in ipairs(make(20)) do use(object, 100) end
        objects = make(200)
        collectgarbage() collectgarbage()
        local before = collectgarbage("count")
        for _, object in ipairs(objects) do use(object, 100) end
        collectgarbage() collectgarbage()
        growth = collectgarbage("count") - before

        -- As extensions of a binding do: once for each metatable there is.
        local extended = {}
        for _, object in ipairs(objects) do
            local metatable = debug.getmetatable(object)
            local index = metatable.__index
            if extended[metatable] then
            elseif type(index) == "table" then
                index.Extra = 42
            else
                metatable.__index = function(self, key)
                    if key == "Extra" then return 42 end
                    return index(self, key)
                end
            end
            extended[metatable] = true
        end)");
    // Spread over the 201 objects, 4 KiB is about 20 bytes each, less than even an empty Lua table
    // takes, so a metatable per object would exceed it.
    EXPECT_LT(std::stod(game.Run("return growth")), 4) << "KiB";

    // The fresh object is made after the metatables were extended, so it has Extra only if it
    // shares its class's metatable with the used ones. getmetatable gives the class name and picks
    // the objects of that class; debug.getmetatable then has to yield a single table for them,
    // which makes classes 1.
    for (const char* fresh : {"Engine.SceneObject():AddComponent(Mine.Tipper)",
                              "Engine.SceneObject():AddComponent(Mine.Cart)", "Engine.SceneObject()"}) {
        // The text is a format string: the first pair of braces takes the expression for the fresh
        // object, and the doubled pair comes out as an empty Lua table.
        const std::string lua = fmt::format(
            "local fresh, seen, classes = {}, {{}}, 0 "
            "for _, object in ipairs(objects) do "
            "  if getmetatable(object) == getmetatable(fresh) then "
            "    if not seen[debug.getmetatable(object)] then classes = classes + 1 end "
            "    seen[debug.getmetatable(object)] = true "
            "    if object.Extra ~= 42 then return 'Extra on a used one: ' .. tostring(object.Extra) end "
            "  end "
            "end "
            "return classes, seen[debug.getmetatable(fresh)], fresh.Extra",
            fresh);
        EXPECT_EQ(game.Run(lua), "1, true, 42") << fresh;
    }
}

void ExpectTheSameChecks(CartGame& game) {
    // In the middle of a list Lua keeps one result of a call, so Split(2) on a load of 7
    // contributes 3 and its remainder 1 is dropped. The call inside a coroutine runs on another
    // Lua state than the main one, with the largest int32_t as its argument: -1 and 2^31 - 1 give
    // 2147483647. The last comparison shows that objects of a class share one function per method.
    EXPECT_EQ(game.Run("host.ChannelId = 12 return host:MathAnd(6, 3), host.ChannelId, host.nothing, "
                       "coroutine.wrap(function() return host:MathAnd(-1, 2^31 - 1) end)(), host == "
                       "LuaToGameInterface.Instance, getmetatable(host), tostring(host), tipper:Split(2), "
                       "tipper.load, tipper == tipper.sceneObject:GetComponent(Mine.Cart), ScriptHost.Util.Int(2.5), "
                       "getmetatable(tipper), tostring(tipper), tipper.nothing, "
                       "tipper.Split == Engine.SceneObject():AddComponent(Mine.Tipper).Split"),
              "2, 12, nil, 2147483647, true, LuaToGameInterface, LuaToGameInterface, 3, 7, true, 2, Mine.Tipper, "
              "Mine.Tipper \"New Scene Object\", nil, true");
    // Reading an unknown static member gives nil, whereas assigning one, as the cases below do, is
    // an error.
    EXPECT_EQ(game.Run("Engine.Time.timeScale = 0.5 return Engine.Time.timeScale, Engine.Time.nothing, "
                       "type(Engine.Time.Nope)"),
              "0.5, nil, nil");
    // The depth is set first because the shaft is a single shared object that an earlier pass has
    // already dug into. From 41, Dig(1) gives 42, and the indexer then gives 42 - 2 = 40.
    EXPECT_EQ(game.Run("local shaft = Mine.Shaft.Instance shaft.depth = 41 "
                       "return shaft:Dig(1), shaft.depth, shaft[2], shaft.Dig == Mine.Shaft.Instance.Dig"),
              "42, 42, 40, true");

    // An inherited member is reported under Mine.Cart, while the destroyed object, a misspelt name
    // and an assignment to a method are reported under Mine.Tipper. An explicit nil counts as an
    // argument and is listed, unlike one left out. The string '1' is refused although Lua itself
    // would convert it. io.stdout and newproxy() are userdata that the binding did not make, one
    // with a foreign metatable and one with none, so the check before the colon must cope with
    // both.
    const std::pair<const char*, const char*> cases[] = {
        {"host:MathAnd(1)", "LuaToGameInterface.MathAnd: expected (integer, integer), got (the number 1)"},
        {"host:MathAnd(1, 2, 3)",
         "LuaToGameInterface.MathAnd: expected (integer, integer), got (the number 1, the "
         "number 2, the number 3)"},
        {"host:MathAnd(1, 2^31)",
         "LuaToGameInterface.MathAnd: expected (integer, integer), got (the number 1, the "
         "number 2147483648)"},
        {"coroutine.wrap(function() return host:MathAnd(1, nil) end)()",
         "LuaToGameInterface.MathAnd: expected (integer, integer), got (the number 1, nil)"},
        {"host:MathAnd('1', 2)", "LuaToGameInterface.MathAnd: expected (integer, integer), got (string, the number 2)"},
        {"host.MathAnd(io.stdout, 1, 2)",
         "LuaToGameInterface.MathAnd: expected a LuaToGameInterface before the "
         "colon, got userdata"},
        {"host.MathAnd(nil, 1, 2)", "expected a LuaToGameInterface before the colon, got nil"},
        {"host.MathAnd(tipper, 1, 2)", "expected a LuaToGameInterface before the colon, got Mine.Tipper"},
        {"host.ChannelId = '1'", "LuaToGameInterface.ChannelId: expected (integer), got (string)"},
        {"host.Nope = 1", "LuaToGameInterface.Nope: there is no such member"},
        {"host.MathAnd = 1", "LuaToGameInterface.MathAnd: cannot be assigned"},
        {"LuaToGameInterface.Instance = 1", "LuaToGameInterface.Instance: cannot be assigned"},
        {"LuaToGameInterface.Nope = 1", "LuaToGameInterface.Nope: there is no such member"},
        {"ScriptHost.Util.Int = 1", "ScriptHost.Util.Int: cannot be assigned"},
        {"Engine.Time.timeScale = 'fast'", "Engine.Time.timeScale: expected (number), got (string)"},
        {"Engine.Time.deltaTime = 1", "Engine.Time.deltaTime: cannot be assigned"},
        {"ScriptHost.Util.Int()", "ScriptHost.Util.Int: expected (any), got ()"},
        {"tipper:Split()", "Mine.Cart.Split: expected (integer), got ()"},
        {"tipper:Split(1, 2)", "Mine.Cart.Split: expected (integer), got (the number 1, the number 2)"},
        {"tipper:Split(2^31)", "Mine.Cart.Split: expected (integer), got (the number 2147483648)"},
        {"tipper.Split(io.stdout, 1)", "Mine.Cart.Split: expected a Mine.Cart before the colon, got userdata"},
        {"tipper.Split(newproxy(), 1)", "Mine.Cart.Split: expected a Mine.Cart before the colon, got userdata"},
        {"tipper.Split(host, 1)", "Mine.Cart.Split: expected a Mine.Cart before the colon, got LuaToGameInterface"},
        {"dead:Split(1)", "Mine.Cart.Split: the Mine.Tipper has been destroyed"},
        {"return dead.load", "Mine.Cart.load: the Mine.Tipper has been destroyed"},
        {"tipper.laod = 1", "Mine.Tipper.laod: there is no such member"},
        {"tipper.Split = 1", "Mine.Tipper.Split: cannot be assigned"},
        {"return Mine.Shaft.Instance.water", "script:1: Mine.Shaft.water: flooded"},
        {"return Mine.Shaft.Instance.nothing", "Mine.Shaft.[]: expected (integer), got (string)"},
        {"Mine.Shaft.Instance.water = 1", "Mine.Shaft.water: cannot be assigned"},
        {"tipper.load = 'x'", "Mine.Cart.load: expected (integer), got (string)"},
    };
    for (const auto& [lua, message] : cases) EXPECT_THAT(game.ErrorOf(lua), HasSubstr(message)) << lua;
}

// The interpreter finds a method in the class's table of methods and a property through the script's frame; compiled
// code reads both through a Lua function. Every read gives the same in both, and when the mode changes between and
// during reads.
TEST(Binding, EveryFormOfAReadGivesTheSameCompiledAndInterpreted) {
    CartGame game;
    // chain and chain2 reach the cart through one and two plain tables. odd has a load of 5, but
    // its copied metatable sends reads to tipper, so odd.load has to give 3. modes reports whether
    // __index of each class is a function or a table at that moment.
    game.Run(R"(
        cart.load = 7 cart.stops = { 4, 5 }
        tipper = Engine.SceneObject():AddComponent(Mine.Tipper) tipper.load = 3
        dead = Engine.SceneObject():AddComponent(Mine.Tipper) Engine.Object.DestroyImmediate(dead)
        chain = setmetatable({}, { __index = cart }) chain2 = setmetatable({}, { __index = chain })
        -- A Mine.Tipper whose metatable is not its class's, and leads to another.
        odd = Engine.SceneObject():AddComponent(Mine.Tipper) odd.load = 5
        local own = {} for k, v in pairs(debug.getmetatable(odd)) do own[k] = v end own.__index = tipper
        debug.setmetatable(odd, own)
        function modes() return type(debug.getmetatable(cart).__index), type(debug.getmetatable(tipper).__index) end)");
    // Where reading through the frame is not in use, __index stays a function with the compiler
    // off as well, so the expected modes depend on this flag.
    const bool framesRead = detail::gFrame.on;
    // The same reads are reached from different callers: a key built at run time, a coroutine,
    // pcall, metamethods, a function environment, varargs and a line hook. The 190 locals, close
    // to Lua's limit of 200, push the read to a high register. The last case pins the exact keys
    // of the metatable, so an extra one shows up here.
    const std::pair<const char*, const char*> cases[] = {
        {"local k = 'load' return cart.load, cart['load'], cart[('lo'):rep(1) .. 'ad'], cart[k], cart.nothing",
         "7, 7, 7, 7, nil"},
        {"return cart.Split ~= nil, cart:Split(2), tipper.load, tipper:Split(2), tipper.name",
         "true, 3, 3, 1, New Scene Object"},
        {"return chain.load, chain2.load, chain2.Split == cart.Split, chain2.nothing, odd.load", "7, 7, true, nil, 3"},
        {"return coroutine.wrap(function() local c = cart coroutine.yield(c.load) end)()", "7"},
        {"return pcall(function() return cart.load end)", "true, 7"},
        {"return tostring(cart.load), math.max(tipper.load, 1), select('#', cart.load)", "7, 3, 1"},
        {"return setmetatable({}, { __add = function() return cart.load end }) + 1, "
         "setmetatable({}, { __index = function(_, k) return tipper[k] end }).load",
         "7, 3"},
        {"return setfenv(function() return load, Split ~= nil end, setmetatable({}, { __index = cart }))()", "7, true"},
        {"return cart.stops[0], cart.stops[1], cart.stops.Count", "4, 5, 2"},
        {"return loadstring(('local x = 0 '):rep(190) .. 'return cart.load')()", "7"},
        {"return (function(...) local c = select(2, ...) return c.load end)(1, cart, 3)", "7"},
        {"debug.sethook(function() end, 'l', 1) local v = cart.load debug.sethook() return v, cart.load", "7, 7"},
        {"return getmetatable(cart), getmetatable(tipper), rawequal(debug.getmetatable(cart), "
         "debug.getmetatable(object:GetComponent(Mine.Cart)))",
         "Mine.Cart, Mine.Tipper, true"},
        {"local keys = {} for k in pairs(debug.getmetatable(cart)) do keys[#keys + 1] = k end table.sort(keys) "
         "return table.concat(keys, ' ')",
         "__gc __index __metatable __newindex __tostring"},
    };
    // The order matters: the texts are stored behind the results of the cases, and the checks
    // after the loop pick out the first and the third by position.
    const char* errors[] = {"return dead.load", "return dead.name", "return cart.stops[5]",    "return cart.stops.x",
                            "cart.load = 'x'",  "tipper.laod = 1",  "return chain2.stops[-1]", "dead.load = 1",
                            "odd.load = 'x'",   "cart.Split = 1"};

    std::vector<std::string> compiled;
    // The compiler is switched on a second time to show that going back from the interpreter
    // restores the same behaviour. The cases must therefore leave cart, tipper and their loads as
    // they found them.
    for (const char* mode : {"jit.on()", "jit.off()", "jit.on()"}) {
        game.Run(mode);
        EXPECT_EQ(game.Run("return modes()"),
                  framesRead && mode == std::string("jit.off()") ? "table, table" : "function, function");
        std::vector<std::string> seen;
        for (const auto& [lua, results] : cases) {
            seen.push_back(game.Run(lua));
            EXPECT_EQ(seen.back(), results) << mode << ": " << lua;
        }
        // Errors are kept whole, with their position, so the two modes must agree on the entire
        // text and not just on the part that names the member.
        for (const char* lua : errors) seen.push_back(game.ErrorOf(lua));
        // The host reads through a table too.
        seen.push_back(core::Base::LuaManager().DoString("return chain2").at(0).AsTable().Get("load").ToText());
        // The first pass, with the compiler on, becomes the reference for the later two.
        if (compiled.empty())
            compiled = seen;
        else
            EXPECT_EQ(seen, compiled) << mode;
    }
    EXPECT_THAT(compiled[std::size(cases)], testing::StartsWith("script:1: Mine.Cart.load: the Mine.Tipper has been"));
    EXPECT_THAT(compiled[std::size(cases) + 2],
                testing::StartsWith("script:1: List<integer>.[]: the index 5 is outside"));
    EXPECT_EQ(compiled.back(), "7");

    // A read is under way while the mode changes, and the mode changes during a read.
    game.Run(
        "jit.on() routine = coroutine.wrap(function() local a = cart.load coroutine.yield() "
        "return a, cart.load, chain.load, tipper.load end) routine()");
    // The routine is suspended between two reads of cart.load at this point, so its first value
    // was read in one mode and the remaining ones are read in the other.
    game.Run("jit.off()");
    EXPECT_EQ(game.Run("return routine()"), "7, 7, 7, 3");
    // The sum is 7 from cart, 3 from tipper and 7 from chain. The metamethod ends with the
    // compiler on, and modes is evaluated after it, so both are functions again.
    EXPECT_EQ(game.Run("return setmetatable({}, { __index = function(_, k) jit.on() local v = cart[k] jit.off() "
                       "local w = tipper[k] jit.on() return v + w + chain[k] end }).load, modes()"),
              "17, function, function");

    // A function alone switches nothing; nor does a flush.
    game.Run("jit.off() jit.on(function() end) jit.flush()");
    EXPECT_EQ(game.Run("return modes()"), framesRead ? "table, table" : "function, function");

    // What a script puts in its class's metatable stays there in both modes.
    game.Run("debug.getmetatable(tipper).__index = function(_, k) return k .. '!' end");
    // This comes last because the replaced __index stays for the life of the VM. A read of
    // tipper.load now gives the key with a mark, load!, in each mode, while the Cart class goes on
    // switching.
    for (const char* mode : {"jit.on()", "jit.off()", "jit.on()"})
        EXPECT_EQ(game.Run(std::string(mode) + " return tipper.load, cart.load, modes()"),
                  std::string("load!, 7, ") + (framesRead && mode == std::string("jit.off()") ? "table" : "function") +
                      ", function")
            << mode;
}

// A read from C finds its object among the values of the C function's frame. A read of the class's table of methods
// itself has none, and neither has a read from C whose frame holds two objects of the class: a property then fails
// with an error that says so.
TEST(Binding, APropertyThatIsReadWithoutItsObjectFailsWithAnErrorThatSaysSo) {
    CartGame game;
    lua_State* stack = core::Base::LuaManager().DoString("return {}").at(0).AsTable().State().main;
    // The function reads its first argument with its second as the key. Setting the top to 3 gives
    // the frame a fixed size, so a third argument stays in view as another value of the frame
    // during the read, and is nil when left out.
    lua_pushcfunction(stack, [](lua_State* state) {
        lua_settop(state, 3);
        lua_pushvalue(state, 2);
        lua_gettable(state, 1);
        return 1;
    });
    lua_setglobal(stack, "readFromC");
    // The loads differ, so a read that took the wrong object of the two would give 8 instead of 7.
    game.Run(
        "cart.load = 7 chain = setmetatable({}, { __index = cart }) "
        "other = Engine.SceneObject():AddComponent(Mine.Cart) other.load = 8");
    for (const bool interpreted : {false, true}) {
        game.Run(interpreted ? "jit.off()" : "jit.on()");
        EXPECT_EQ(game.Run("return readFromC(cart, 'Split') ~= nil, readFromC(cart, 'nothing'), "
                           "readFromC(chain, 'IsNil') ~= nil, debug.getmetatable(cart).__index ~= nil, "
                           "readFromC(cart, 'load'), readFromC(chain, 'load'), readFromC(chain, 'load', 'load')"),
                  "true, nil, true, true, 7, 7, 7");
        // With __index a function, Lua hands over the object itself, and a second Cart in the
        // frame does not matter.
        if (!interpreted || !detail::gFrame.on) {
            EXPECT_EQ(game.Run("return readFromC(cart, 'load', other)"), "7");
            continue;
        }
        // Here the object has to be found in the frame. Two carts leave the choice open, and a
        // plain read of the methods table offers none, so both must raise an error and not return
        // a guess.
        for (const char* lua :
             {"return readFromC(cart, 'load', other)", "return debug.getmetatable(cart).__index.load"})
            EXPECT_THAT(game.ErrorOf(lua), HasSubstr("Mine.Cart.load: cannot be read without its object, which a read "
                                                     "of the class's methods, or an unclear one from C, does not give"))
                << lua;
        // Methods and unknown names need no object, so they can be read from the table directly.
        EXPECT_EQ(game.Run("local methods = debug.getmetatable(cart).__index "
                           "return methods.nothing, methods.Split == cart.Split"),
                  "nil, true");
    }
}

TEST(Binding, AListenerOfAClosedVmIsNotCalled) {
    CartGame game;
    game.Run("cart.arrived:AddListener(error) cart.weigh = function() return 1 end");
    // The component is fetched before the VM closes and used afterwards, because it belongs to the
    // engine and outlives the scripts.
    Cart& cart = *engine::FindAll<Cart>().at(0);

    core::Base::LuaManager().Dispose();

    // The listener is Lua's own error function, so a call that still reached it would fail. An
    // event can skip a dead listener, but weigh owes its caller an integer and must throw.
    EXPECT_NO_THROW(cart.arrived.Raise("late"));
    EXPECT_THROW(cart.weigh(1), base::Error);
}

TEST(Binding, AScriptsErrorCarriesItsTraceback) {
    test::TestGame game({.files = {{test::ScriptPath("Deep"),
                                    "local function inner() error('boom') end\nreturn function() inner() end"}}});
    game.Run("Beats.Update:AddListener(require 'Deep')");

    // Two frames give two errors: a listener that fails stays subscribed and is called again.
    game.Step(2);

    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("Deep.lua:1: boom"), HasSubstr("boom")));
    EXPECT_THAT(game.Lines().back().trace, HasSubstr("Deep.lua:2"));
}

TEST(Binding, ThePumpBeatsAtEachFixedStepThenEachFrameThenAfterIt) {
    test::TestGame game;
    game.Run(R"(
        beats = {}
        local function note(text) beats[#beats + 1] = text end
        Beats.Update:AddListener(function(delta, unscaled)
            if fail then fail = nil error("a failing beat") end
            note(("u%g/%g"):format(delta, unscaled))
        end)
        Beats.Late:AddListener(function() note "l" end)
        Beats.Fixed:AddListener(function(step) note(("f%.2f"):format(step)) end))");
    // Reading the beats also clears them, so each check sees what happened since the one before.
    const std::string beats = "local text = table.concat(beats, ' ') beats = {} return text";
    engine::Time::SetScale(0.5f);

    // At half speed a frame of 0.25 s advances the game by 0.125 s. That holds 6.25 fixed steps of
    // 0.02 s, so six or seven run, depending on the time left over from earlier frames.
    game.Step(1, 0.25);
    EXPECT_THAT(game.Run(beats), testing::MatchesRegex("(f0.02 ){6,7}u0.125/0.25 l"));

    // The listener clears fail before it raises, so one beat is lost. The late beat must still
    // follow, directly after the last fixed step as the update noted nothing.
    game.Run("fail = true");
    game.Step(1, 0.25);
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("a failing beat")));
    EXPECT_THAT(game.Run(beats), testing::EndsWith("f0.02 l"));
    // With time stopped no fixed step runs, but the update and late beats still come, with a
    // scaled delta of 0.
    engine::Time::SetScale(0);
    game.Step(1, 0.25);
    EXPECT_EQ(game.Run(beats), "u0/0.25 l");
}

TEST(Binding, CoroutinesWaitForFramesSecondsAndWaitObjects) {
    test::TestGame game;
    // The body starts at once, up to its first wait. The second routine is stopped while it waits
    // for a frame, and would overwrite log if it were ever resumed.
    game.Run(R"(
        log, gate = "", Utilities.CrossShareWaitNotifier.Distribute():Request(77)
        Routine.Start(function(first)
          log = first
          Routine.WaitFrame() log = log .. "b"
          Routine.WaitSeconds(1) log = log .. "c"
          Routine.Wait(gate) log = log .. "d"
          error("the end")
        end, "a")
        Routine.Stop(Routine.Start(function() Routine.WaitFrame() log = "stopped too late" end)))");

    // The wait for a second begins only when the frame wait is over, so two frames of 0.5 s do not
    // complete it; three more do.
    game.Step(2, 0.5);
    EXPECT_EQ(game.Run("return log"), "ab");
    game.Step(3, 0.5);
    // Response does not resume the waiting coroutine itself: log is still abc right after it, and
    // the d follows in the next step.
    EXPECT_EQ(game.Run("gate:Response() return log"), "abc");
    game.Step();
    EXPECT_EQ(game.Run("return log"), "abcd");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("the end")));
    EXPECT_THAT(game.ErrorOf("Routine.WaitFrame()"), HasSubstr("only a coroutine can wait"));
    // Start runs the new coroutine straight away, so this recursion nests and must be stopped by
    // an error.
    EXPECT_THAT(game.ErrorOf("local function again() Routine.Start(again) end again()"), HasSubstr("too deeply"));
    EXPECT_EQ(game.ErrorOf("Routine.Start(Routine.WaitFrame)"), "");
}

}  // namespace
}  // namespace adit::lua
