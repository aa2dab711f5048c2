/*
 * Checks the helpers for parsing and filling text, editing files of lines, projecting points and
 * fetching advertising ids. The text cases are plain calls that need no engine. The camera and
 * advertising cases build a TestEngine first, because those helpers read the scene or call device
 * classes.
 */
#include <gmock/gmock.h>

#include "core/push_messaging_state.h"
#include "engine/render/camera.h"
#include "game/util/game_utils.h"
#include "game/util/p_util.h"
#include "game/util/text_util.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using testing::ElementsAre;

TEST(PUtil, ReadsDigitRuns) {
    size_t index = 0;
    // The index goes in and out: it moves past the run just read, so the next call goes on from
    // there. With no digits left the result is 0 and the index rests at the length, 9.
    for (const auto& [number, end] : {std::pair(12, 4), {34, 8}, {0, 9}, {0, 9}}) {
        EXPECT_EQ(PUtil::transferString2IntFrom("ab12cd34e", index), number);
        EXPECT_EQ(index, end);
    }
    index = 0;
    EXPECT_THROW(PUtil::transferString2IntFrom("2147483648", index), base::Error);

    for (const auto& [text, number] : {std::pair("v1.5.2", 1.5), {"x.25", 0.25}, {"7. 5", 7}, {"none", 0}})
        EXPECT_EQ(PUtil::transferString2DoubleFrom(text, 0), number) << text;
}

TEST(PUtil, FillsPlaceholdersAndAlwaysEnds) {
    // The arguments are trimmed and cut at each single space, so {1} is the empty piece between
    // the two spaces and {2} is dogs.
    EXPECT_EQ(PUtil::getTranslate(" {0} and {2}{1}, {3} ", " cats  dogs "), "cats and dogs, {3}");
    EXPECT_EQ(PUtil::getTranslate(" {0} ", std::nullopt), " {0} ");
    EXPECT_EQ(PUtil::getTranslate("{0}", "<{0}>"), "<{0}>");
    EXPECT_EQ(PUtil::replaceii("aabb", "ab", ""), "");
    // A replacement can form a new match with its neighbour, as aab becomes abbaa; what matters
    // here is that the call returns.
    EXPECT_NE(PUtil::replaceii("aab", "ab", "bbaa"), "");
    EXPECT_EQ(PUtil::num2string(-1) + PUtil::num2string(10) + PUtil::num2string(11), "-1十11");
}

TEST(PUtil, APositionBehindTheCameraGetsThePointOfItsMirrorImage) {
    test::TestEngine engine;
    engine.Spawn(R"({"tag": "MainCamera", "position": [0, 0, 1], "components": [{"type": "Camera"}]})");
    engine::Vector3 ahead, behind;
    EXPECT_TRUE(PUtil::WorldToScreenPoint({1, 2, 5}, ahead));
    // z = -3 lies 4 behind the camera at z = 1, just as 5 lies 4 ahead. The point is filled in
    // although the result is false.
    EXPECT_FALSE(PUtil::WorldToScreenPoint({1, 2, -3}, behind));
    EXPECT_EQ(behind, ahead);
}

TEST(TextUtil, SplitsListsAndRewritesTags) {
    EXPECT_THAT(TextUtil::ConventString2FloatBySplitSign("1.5|-2", '|'), ElementsAre(1.5f, -2.f));
    EXPECT_THROW(TextUtil::ConventString2IntBySplitSign("1||2", '|'), base::Error);
    EXPECT_EQ(TextUtil::HandleServerStr(R"(<font color="#ff0000">a</font>b)"), "[ff0000]a[-]b");
    EXPECT_EQ(TextUtil::CutServerStr("><b>x</b>y<z"), ">xy<z");
}

TEST(TextUtil, EditsFilesOfLines) {
    const test::TempFolder folder;
    const std::string path = folder.Path();
    EXPECT_EQ(TextUtil::ReadFile(path, "a"), std::nullopt);
    folder.Write("a", "one\r\ntwo\n");
    TextUtil::WriteToLine(path, "a", "three");

    // Lines count from 1, so 0 and 4 both miss a file of three lines.
    EXPECT_FALSE(TextUtil::EditoFileLine(path, "a", 0, "x"));
    EXPECT_FALSE(TextUtil::EditoFileLine(path, "a", 4, "x"));
    EXPECT_TRUE(TextUtil::EditoFileLine(path, "a", 3, "last"));
    EXPECT_THAT(TextUtil::ReadFile(path, "a").value(), ElementsAre("one", "two", "last"));
    EXPECT_TRUE(TextUtil::DeleteFile(path, "a"));
    EXPECT_FALSE(TextUtil::EditoFileLine(path, "a", 1, "x"));
}

TEST(GameUtils, TheFirstAdvertisingIdStaysEvenWhenItIsNull) {
    test::TestEngine engine;
    EXPECT_EQ(GameUtils::GetBIUserID(), "null");
    core::PushMessagingState::Instance().firebaseInited = true;
    EXPECT_EQ(GameUtils::GetADIDByDevice().size(), 36);
    // GetBIUserID keeps its first answer, while GetADIDByDevice asks the device again.
    EXPECT_EQ(GameUtils::GetBIUserID(), "null");

    device::AndroidObject::Class("AdvertisingIdClient")
        .Define("getAdvertisingIdInfo", [](const device::AndroidObject&) { throw base::Error("no services"); });
    EXPECT_EQ(GameUtils::GetADIDByDevice(), "null");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("no services"));
}

}  // namespace
}  // namespace adit::game
