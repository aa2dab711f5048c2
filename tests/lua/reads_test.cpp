#include <gmock/gmock.h>

#include "lua/export.h"
#include "script/lua_manager.h"
#include "support/schema_file.h"
#include "support/test_game.h"

namespace adit::lua {
namespace {

struct Loot : engine::Component {
    int32_t id = 0;
    int32_t count = 0;
};

// Two loots to read, a view of each through tables, a userdata and an environment, and every caller of a read: the
// script's own instruction, a Lua function, C functions of the VM (string.gsub), of a module (lpeg, pb) and one that
// reads its first argument by lua_gettable().
struct ReadsGame : test::TestGame {
    ReadsGame() : TestGame({}, kBeforeFirstFrame) {
        engine::TypeRegistry::Instance().Register<Loot>("Mine.Loot");
        Scope("Mine").Class<Loot, engine::Component>("Loot").Field<&Loot::id>("id").Field<&Loot::count>("count").Method(
            "Describe", [](const Loot& loot) { return loot.id * 100 + loot.count; });
        RunUntilEntered();
        lua_State* stack = core::Base::LuaManager().DoString("return {}").at(0).AsTable().State().main;
        lua_pushcfunction(stack, [](lua_State* state) {
            lua_settop(state, 2);
            lua_gettable(state, 1);
            return 1;
        });
        lua_setglobal(stack, "readFromC");
        Run(fmt::format("schema = '{}'", test::SchemaFile()));
        Run(R"lua(
            pb, lpeg = require "pb", require "lpeg"
            assert(pb.loadfile(schema))
            a = Engine.SceneObject("a"):AddComponent(Mine.Loot) a.id, a.count = 3, 7
            b = Engine.SceneObject("b"):AddComponent(Mine.Loot) b.id, b.count = 4, 9
            function view(o, depth)
                for _ = 1, depth do o = setmetatable({}, { __index = o }) end
                return o
            end
            function viewByUserdata(o)
                local proxy = newproxy(true)
                getmetatable(proxy).__index = o
                return proxy
            end
            callers = {
                instruction = function(o, k) return o[k] end,
                luaIndex = function(o, k) return setmetatable({}, { __index = function(_, key) return o[key] end })[k] end,
                global = function(o, k)
                    return setfenv(assert(loadstring("return " .. k)), setmetatable({}, { __index = o }))()
                end,
                readFromC = function(o, k) return readFromC(o, k) end,
                gsub = function(o, k) return (string.gsub("$" .. k, "%$(%w+)", o)) end,
                lpeg = function(o, k) return lpeg.match(lpeg.C(lpeg.P(k)) / o, k) end,
                pb = function(o, k) return pb.decode("Proto.LootItem", pb.encode("Proto.LootItem", o))[k] end,
            })lua");
    }
};

std::string Modes(ReadsGame& game, std::string_view lua) {
    std::string seen;
    for (const char* mode : {"jit.on()", "jit.off() jit.flush()", "jit.on() jit.flush()"}) {
        game.Run(mode);
        const std::string now = game.Run(lua);
        if (seen.empty()) seen = now;
        if (now != seen) return "compiled " + seen + ", then " + now + " after " + mode;
    }
    return seen;
}

// The two reads that once failed interpreted only: one that C makes through a table whose `__index` is the object,
// and one whose local a call hook assigns between the read and its `__index`.
TEST(Reads, AReadThatCMakesThroughAViewAndOneUnderACallHookGiveTheObjectsValueInBothModes) {
    ReadsGame game;
    game.Run(
        "hero = Engine.SceneObject('hero') local view = setmetatable({}, { __index = hero }) "
        "function fill() return (string.gsub('$name #$instanceId', '%$(%w+)', view)) end");
    EXPECT_EQ(Modes(game, "return fill() == 'hero #' .. hero.instanceId"), "true");
    EXPECT_EQ(Modes(game,
                    "local item = pb.decode('Proto.LootItem', pb.encode('Proto.LootItem', view(a, 1))) "
                    "return item.id, item.count"),
              "3, 7");
    EXPECT_EQ(Modes(game,
                    "local current = a debug.sethook(function() current = b end, 'c') "
                    "local count, id = current.count, current.id debug.sethook() return count, id"),
              "7, 4");
    // While a call hook is set the Lua function serves, whatever the mode; a line hook changes nothing.
    EXPECT_EQ(Modes(game,
                    "debug.sethook(function() end, 'c') local seen = type(debug.getmetatable(a).__index) "
                    "debug.sethook(function() end, 'l') return seen, a.count"),
              "function, 7");
    game.Run("debug.sethook()");

    // A hook sees the calls that it saw, and a wrong one fails as it did.
    EXPECT_EQ(Modes(game, "local n = 0 debug.sethook(function() n = n + 1 end, 'c') debug.sethook() return n"), "1");
    EXPECT_THAT(game.ErrorOf("debug.sethook(print, {})"),
                testing::HasSubstr("bad argument #2 to 'sethook' (string expected, got table)"));
}

// Read forms by callers by views, a call hook or none, in both modes. Each caller gives what the read gives, but for
// what a caller does with it: gsub keeps a key that reads nil, and pb has only the record's fields.
TEST(Reads, EveryFormOfAReadFromEveryCallerGivesTheSameInBothModes) {
    ReadsGame game;
    const std::string_view table = R"lua(
        local rows = {}
        local views = { direct = function(o) return o end, once = function(o) return view(o, 1) end,
                        thrice = function(o) return view(o, 3) end, userdata = viewByUserdata }
        local hooks = { none = false, call = true }
        for _, caller in ipairs({ "instruction", "luaIndex", "global", "readFromC", "gsub", "lpeg", "pb" }) do
            for _, viewName in ipairs({ "direct", "once", "thrice", "userdata" }) do
                for _, key in ipairs({ "count", "id", "Describe", "nothing" }) do
                    for _, hookName in ipairs({ "none", "call" }) do
                        -- These take a table alone, and pb reads the record's fields.
                        local tablesOnly = caller == "gsub" or caller == "lpeg" or caller == "pb"
                        local skip = (tablesOnly and (viewName == "direct" or viewName == "userdata")) or
                                     (caller == "pb" and (key == "Describe" or key == "nothing")) or
                                     (caller == "gsub" and key == "Describe")
                        if not skip then
                            local current = views[viewName](a)
                            if hooks[hookName] then debug.sethook(function() current = b end, "c") end
                            local ok, value = pcall(callers[caller], current, key)
                            debug.sethook()
                            if type(value) == "function" then value = value == a.Describe and "Describe" end
                            rows[#rows + 1] = caller .. " " .. viewName .. " " .. key .. " " .. hookName .. ": " ..
                                              tostring(ok) .. " " .. tostring(value)
                        end
                    end
                end
            end
        end
        return table.concat(rows, "\n"))lua";
    const std::string rows = Modes(game, table);
    ASSERT_THAT(rows, testing::Not(testing::StartsWith("compiled")));
    EXPECT_THAT(rows, testing::Not(testing::HasSubstr("false"))) << rows;
    for (const char* row :
         {"instruction thrice count call: true 7", "gsub thrice count none: true 7",
          "gsub once nothing call: true $nothing", "readFromC thrice Describe call: true Describe",
          "pb once id call: true 3", "global once nothing none: true nil", "lpeg once Describe none: true Describe"})
        EXPECT_THAT(rows, testing::HasSubstr(row));
}

// Generated functions, each many reads of random forms from random callers, from registers near and far, in
// coroutines and under call hooks, compared with the value that each read must give.
TEST(Reads, GeneratedReadsGiveTheirValuesInBothModes) {
    ReadsGame game;
    game.Run(R"lua(
        -- Every product stays below 2^53, so that each processor and each mode of the VM draws the same numbers.
        local seed = 12345
        local function random(n) seed = seed * 16807 % 2147483647 return seed % n + 1 end
        local function pick(list) return list[random(#list)] end
        local callerNames = { "instruction", "instruction", "luaIndex", "global", "readFromC", "gsub", "lpeg", "pb" }
        local expected = { a = { id = 3, count = 7 }, b = { id = 4, count = 9 } }
        generated = {}
        for f = 1, 300 do
            local lines, checks = { "local callers, view, viewByUserdata, a, b = ..." }, {}
            for l = 1, random(40) do lines[#lines + 1] = "local pad" .. l .. " = " .. l end
            for r = 1, random(12) do
                local objectName, caller, key = pick({ "a", "b" }), pick(callerNames), pick({ "id", "count" })
                -- gsub, lpeg and pb take a table alone.
                local tablesOnly = caller == "gsub" or caller == "lpeg" or caller == "pb"
                local depth = random(4) - (tablesOnly and 0 or 1)
                local make = not tablesOnly and random(5) == 1 and "viewByUserdata(" .. objectName .. ")" or
                             "view(" .. objectName .. ", " .. depth .. ")"
                local read = caller == "instruction" and (random(2) == 1 and "current." .. key or "current['" .. key .. "']")
                             or "callers." .. caller .. "(current, '" .. key .. "')"
                local hook = random(4) == 1
                lines[#lines + 1] = "do local current = " .. make ..
                    (hook and " debug.sethook(function() current = " .. (objectName == "a" and "b" or "a") .. " end, 'c')" or "") ..
                    " local v = " .. read .. (hook and " debug.sethook()" or "") ..
                    " if tostring(v) ~= '" .. expected[objectName][key] .. "' then return " ..
                    string.format("%q", f .. ":" .. r .. " " .. read .. " gave ") .. " .. tostring(v) end end"
            end
            lines[#lines + 1] = "return 'ok'"
            local chunk = table.concat(lines, "\n")
            generated[f] = random(3) == 1 and
                ("return coroutine.wrap(function(...) " .. chunk .. " end)(...)") or chunk
        end
        function runGenerated()
            local bad = {}
            for f, chunk in ipairs(generated) do
                local result = assert(loadstring(chunk))(callers, view, viewByUserdata, a, b)
                if result ~= "ok" then bad[#bad + 1] = result end
            end
            return #bad == 0 and "none wrong" or table.concat(bad, "; ")
        end)lua");
    EXPECT_EQ(Modes(game, "return runGenerated()"), "none wrong");
}

}  // namespace
}  // namespace adit::lua
