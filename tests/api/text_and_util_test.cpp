/*
 * Pins down the text, number, file and hierarchy helpers that scripts call, mostly as pairs of a
 * Lua expression and the line it must give. Each test starts its own TestGame, runs the expression
 * through Run, which joins several results with a comma, and compares the text. Bad input is
 * checked through ErrorOf where a call raises, and through TakeErrors or CountLogged where it
 * leaves a log entry. The rounding test calls the C++ function directly, because it compares it
 * with the standard library.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "core/base.h"
#include "script/lua_manager.h"
#include "script/util.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// Lengths count UTF-16 units, so '矿😀a' is 1 + 2 + 1 = 4. StringSub takes a start from zero and a
// length: 2 and 3 give the third to fifth characters, and a start past the end gives the whole
// text back.
TEST(TextOperations, AnswerAsTheScriptsExpect) {
    test::TestGame game;
    // In the format cases {1,3} pads to three places on the left, {0:D3} fills with zeros, and a
    // single table supplies the arguments as a list. The number hash covers the eight bytes of
    // each double and comes in upper case, while GetStringMD5 gives lower case and returns an
    // empty string for empty text.
    for (const auto& [lua, results] : Cases{
             {"host:GetStringLen('矿😀a'), host:GetStringLen(nil)", "4, 0"},
             {"host:StringSub('一二三四五六', 2, 3), host:StringSub('abc', 9, 3)", "三四五, abc"},
             {"host:StringTrim('\\u{3000} a b\\t'), host:LuaStringContents('abc', 'bc')", "a b, true"},
             {"host:Format('{1,3}|{0:D3}|{2}', 7, 'x', true), host:Format('{0}{1:f1}', { 'a', 2 })",
              "  x|007|True, a2.0"},
             {"host:Format('{{{0:0.0}}} {1:X2} {2:N0} {3:f2}', 2.25, 255, 1234567, 0.5)", "{2.3} FF 1,234,567 0.50"},
             {"host:MathAnd(-1, 6), host:MathOR(1, 6), host:MathXOR(3, 6)", "6, 7, 5"},
             {"host:NewGuid():gsub('[0-9a-f]', 'x'), host:NewGuid() == host:NewGuid()",
              "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, false"},
             {"host:GetStringMD5('a'), host:GetStringMD5('')", "0cc175b9c0f1b6a831c399e269772661, "},
             {"host:HashLuaNumberArray({}), host:HashLuaNumberArray({ 1 }) == "
              "host:GetStringMD5('\\0\\0\\0\\0\\0\\0\\240?'):upper()",
              "D41D8CD98F00B204E9800998ECF8427E, true"},
             {"host:DecompressString(host:CompressString('\\u{FEFF}矿')), host:DecompressString('plain')", "矿, plain"},
             {"host:StringToColor('#f008').r, host:StringToColor('lime').g", "1, 1"},
             {"(function(l) host:AddListIntItem(l, 4) return unpack(host:IntListToLuaTabel(l)) end)(Engine.IntList())",
              "4"},
             {"host:GetPlayerPrefs('x'), host:GetPlayerPrefsInt('x', 3), host:GetBoolDic('x')", ", 3, false"},
         })
        EXPECT_EQ(game.Run(std::string("return ") + lua), results) << lua;

    // Start 4 plus length 3 makes 7, past the six characters, and this raises although a start
    // beyond the end does not. The format text asks for argument 1 when only argument 0 is given.
    for (const char* lua : {"host:StringSub('abcdef', 4, 3)", "host:Format('{1}', 0)", "host:DecompressString('GZ_!')"})
        EXPECT_NE(game.ErrorOf(lua), "") << lua;
    // The two failures differ: a wrong element makes the hash return an empty string, while the
    // nil list makes AddListIntItem raise, which pcall turns into false. Both leave an error in
    // the log, in this order.
    EXPECT_EQ(game.Run("return host:HashLuaNumberArray({ 'x' }), (pcall(host.AddListIntItem, host, nil, 1))"),
              ", false");
    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("expected a number"), "script:1: AddListIntItem list=null"));
}

TEST(HostOperations, FieldsOutliveTheVmAndSmallOperationsAnswer) {
    test::TestGame game;
    game.Run(
        "before, host.ChannelId, host.m_GameloadingTimes = 1, 7, 3 host:SetPlayerPrefs('k', 'v') "
        "host:SetBoolDic('b', true)");
    script::LuaManager& vm = core::Base::LuaManager();
    // Reboot is a routine, so it needs frames to run. The fields and values set before it must
    // then be read back from the new VM.
    vm.StartRoutine(vm.Reboot());
    game.Step(2);

    for (const auto& [lua, results] : Cases{
             {"host.ChannelId, host:GetRestartTimes(), host:GetBoolDic('b'), host:GetEditorState()",
              "7, 3, true, false"},
             {"host:PlayerPrefsHasKey('k'), host:PlayerPrefsHasKey('none'), host:FinalIPAddress(' a.b ')",
              "true, false,  a.b "},
             {"unpack(host:StringListToLuaTabel({ 'x', '矿' }))", "x, 矿"},
             {"host:GetSnowRandomID():match('^%d+$') ~= nil, host:GetSnowRandomID() ~= host:GetSnowRandomID()",
              "true, true"},
         })
        EXPECT_EQ(game.Run(std::string("return ") + lua), results) << lua;
    // FinalIPAddress hands its text back with the spaces kept and logs it once.
    EXPECT_EQ(game.CountLogged(" a.b "), 1);
}

TEST(TextOperations, DecompressTrustsNeitherTheTrailerNorACutStream) {
    test::TestGame game;
    game.Run(R"(gz = "\31\139\8\0\0\0\0\0\0\3\203\47\74\5\0\172\219\27\156\3\0\0\0")");
    EXPECT_EQ(game.Run("return host:GZipDecompress(gz)"), "ore");
    // The inputs are empty text, a stream whose last four bytes, where gzip keeps the unpacked
    // length, claim far too much, a stream cut after 12 bytes with its length kept, and two
    // streams in a row. Each must raise an error that mentions gzip.
    for (const char* bad : {"''", "gz:sub(1, -5) .. '\\255\\255\\255\\127'", "gz:sub(1, 12) .. gz:sub(-4)", "gz .. gz"})
        EXPECT_THAT(game.ErrorOf(fmt::format("host:Decompress({})", bad)), HasSubstr("gzip")) << bad;
}

TEST(TextOperations, LoadingTimeCountsInTenthsOfAMillisecond) {
    test::TestGame game;
    game.Run("host:Init()");
    // One frame of one second passes, and one second is 10000 tenths of a millisecond.
    game.Step(1, 1);
    EXPECT_EQ(game.Run("return host:GetLoadingCostTime()"), "10000");
}

TEST(Util, ConvertsLikeTheScriptsExpect) {
    test::TestGame game;
    game.Run("Util = ScriptHost.Util");
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A numeric string may have
    // spaces around it, Long reaches past 32 bits, and Uid reads the number after the last
    // underscore.
    EXPECT_EQ(game.Run("return Util.Int(2.5), Util.Int(3.5), Util.Int(' 12 '), Util.Long(2^40), Util.Uid('hero_12_7')"),
              "2, 4, 12, 1099511627776, 7");
    // Float keeps two decimals, again with halves to even: 0.125 becomes 0.12 and 0.375 becomes
    // 0.38. Random leaves out its upper bound, so 3 is the only possible result here.
    EXPECT_EQ(game.Run("return ('%.3f %.3f'):format(Util.Float(0.125), Util.Float(0.375)), Util.Random(3, 4)"),
              "0.120 0.380, 3");
    EXPECT_EQ(game.Run("return Util.CallMethod('math', 'modf', 1.5)"), "1, 0.5");
    EXPECT_THAT(game.ErrorOf("Util.Int(2^31)"), HasSubstr("out of range"));
    EXPECT_THAT(game.ErrorOf("Util.md5file('/no/such')"), HasSubstr("md5file() fail, error:"));
}

// A number is rounded in the line of the call, and must come out as std::nearbyint() gives it, or fail where that does
// not fit.
TEST(Util, RoundsEveryNumberAsTheLibraryDoesOrRefusesIt) {
    // 0.49999999999999994 is the double just below 0.5, and adding 0.5 before taking the floor
    // would wrongly give 1. Near the limits, 2147483647.4 still fits while 2147483647.5 rounds to
    // 2147483648 and does not. On the other side -2147483648.5 rounds to the even -2147483648 and
    // fits, but -2147483648.6 does not.
    const double kCases[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             2.5,
                             -2.5,
                             0.49999999999999994,
                             -0.49999999999999994,
                             1e-300,
                             -1e-300,
                             2147483646.5,
                             2147483647.4,
                             2147483647.5,
                             -2147483648.5,
                             -2147483648.6,
                             4503599627370495.5,
                             0x1p52,
                             -0x1p52 - 1,
                             1e300,
                             HUGE_VAL,
                             -HUGE_VAL,
                             NAN};
    for (const double number : kCases) {
        const double rounded = std::nearbyint(number);
        // The range is tested on the rounded value, not on the input. NaN fails both comparisons
        // and so lands in the branch that expects an error.
        if (rounded >= -0x1p31 && rounded < 0x1p31) {
            EXPECT_EQ(script::Util::Int(number), static_cast<int32_t>(rounded)) << number;
        } else {
            EXPECT_THROW(script::Util::Int(number), base::Error) << number;
        }
    }
}

TEST(Util, ClearsHidesAndRelayersTheChildrenOfAnObject) {
    test::TestGame game;
    game.Spawn(R"({"name": "box", "children": [{"name": "a"}, {"name": "b", "children": [{"name": "c"}]}]})");
    game.Run(R"(Util, box = ScriptHost.Util, Engine.SceneObject.Find("box")
        c = Util.Child(box, "b/c")
        Util.SetUILayer(box)
        Util.HideChild(box.transform)
        Util.ClearChild(box.transform)
        Util.ClearChild(nil))");

    // SetUILayer reaches the grandchild c as well. ClearChild only schedules the destruction, so
    // both children are still counted until the next step.
    EXPECT_EQ(game.Run("return box.layer, c.layer, Util.Child(box, 'a').activeSelf, box.transform.childCount"),
              "5, 5, false, 2");
    game.Step();
    EXPECT_EQ(game.Run("return box.transform.childCount, c:IsNil()"), "0, true");

    // ClearChildNow empties the box at once, with no step in between.
    game.Run("Engine.SceneObject('d').transform.parent = box.transform Util.ClearChildNow(box.transform)");
    EXPECT_EQ(game.Run("return box.transform.childCount"), "0");
}

TEST(Util, FindsTemplatesTypesAndPathsByName) {
    test::TestGame game(
        {.files = {{"resources/lamp.template.json", R"({"name": "lamp"})"}, {"resources/note.txt", "not a template"}}});
    game.Run("Util, Helper, box = ScriptHost.Util, ScriptHost.LuaHelper, Engine.SceneObject('box')");

    // A file that is not a template gives nil, just like a missing one.
    EXPECT_EQ(game.Run("return Util.LoadTemplate('lamp').name, Util.LoadTemplate('note'), Util.LoadTemplate('none')"),
              "lamp, nil, nil");
    // AddComponent takes the namespace and the name apart, while GetType wants them joined.
    // GetType gives nil for the bare name and also for Engine.UI.Image, although AddComponent can
    // add that one.
    EXPECT_EQ(game.Run(R"(
        local added = Util.AddComponent(box, "Vuvoro.UI", "UIPropertyData")
        local image = Util.AddComponent(box, "Engine.UI", "Image")
        return added == box:GetComponent(Helper.GetType("Vuvoro.UI.UIPropertyData")), image ~= nil,
               Helper.GetType("Vuvoro.UI.UIPropertyData").fullName, Helper.GetType("UIPropertyData"),
               Helper.GetType("Engine.UI.Image"), Helper.GetType("Vuvoro.UI.None"))"),
              "true, true, Vuvoro.UI.UIPropertyData, nil, nil, nil");
    // These fail because the type is unknown, is not a component, or is given without its
    // namespace.
    for (const char* lua :
         {"Util.AddComponent(box, 'Vuvoro.UI', 'None')", "Util.AddComponent(box, 'Engine', 'TextAsset')",
          "Util.AddComponent(box, '', 'UIPropertyData')"})
        EXPECT_NE(game.ErrorOf(lua), "") << lua;

    const std::string package = game.App().DataPath().string();
    EXPECT_EQ(game.Run("return Util.AppContentPath(), Util.DataPath()"),
              fmt::format("jar:file://{}!/assets/, {}/scripthost/", package, game.App().PersistentDataPath().string()));
}

TEST(LuaHelper, HandsOverTheSingletonsAndCallsBackWithTheData) {
    test::TestGame game;
    // A count of 1 shows that the action passes no arguments on, as select would add them. The
    // byte text must keep its length of 3 in spite of the zero byte at its start.
    EXPECT_EQ(game.Run(R"(Helper = ScriptHost.LuaHelper
        local count, got = 0
        local action = Helper.Action(function(...) count = count + 1 + select("#", ...) end)
        action()
        Helper.OnCallLuaFunc("\0\1\2", function(bytes) got = #bytes end)
        Helper.OnCallLuaFunc("", nil)
        Helper.OnJsonCallFunc("矿😀", function(text) got = got .. text end)
        return count, got, Helper.GetEventManager() == LuaEventManager.Instance, Helper.GetLuaGameInterface() == host)"),
              "1, 3矿😀, true, true");
    EXPECT_EQ(game.CountLogged("OnCallLuaFunc length:>>3"), 1);
    EXPECT_EQ(game.CountLogged("OnCallLuaFunc length:>>0"), 1);
    // The logged length counts UTF-16 units, 1 + 2 = 3, and not characters or bytes.
    EXPECT_EQ(game.CountLogged("OnJsonCallback data:>>矿😀 lenght:>>3"), 1);
}

TEST(Shortcuts, WalkTheHierarchy) {
    test::TestGame game;
    game.Spawn(R"({"name": "top", "children": [
        {"name": "glass", "layer": "TransparentFX", "children": [{"name": "inner", "layer": 0, "tag": "Ore"}]},
        {"name": "off", "active": false, "tag": "Ore"}]})");

    // Setting layer 9 reaches off but passes over what lies below the TransparentFX child, so
    // inner keeps 0. Both ore and off are read after DestroyChildren and must still answer in that
    // frame, though top is down to one child.
    EXPECT_EQ(game.Run(R"(top, Util = Engine.SceneObject.Find("top"), ScriptHost.Util
        top:layerLuaSet(9)
        off = Util.Peer(Util.Child(top, "glass"), "off")
        local found, ore = top:FindWithTagLua("Ore")
        top:DestroyChildren(true)
        return found, ore.name, ore.layer, off.layer, top.transform.childCount, off:IsNil())"),
              "true, inner, 0, 9, 1, false");
    game.Step();
    // A search for a tag that nothing carries gives false and nil.
    EXPECT_EQ(game.Run("off:SetActiveLua(true) off:TryDestroy() return off:IsNil(), top:FindWithTagLua('None')"),
              "true, false, nil");
}

}  // namespace
}  // namespace adit::api
