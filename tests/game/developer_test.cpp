/*
 * Replays a log of a player's actions as marks on a small map, and reads the walkability of a
 * grid. PlayBackScene supplies the log as a file and spawns the objects that the replay is checked
 * on; the tests then press its button and read back the labels, the line and the logged errors.
 * TakeErrors is compared with a full list, so an unexpected error fails a test too.
 */
#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "game/developer/map_node_reach_info.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using engine::Input;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;
using testing::HasSubstr;

/// The developers' scene, around a log.
struct PlayBackScene {
    test::TestEngine engine;

    explicit PlayBackScene(const std::string& log) : engine({.files = {{"tools/PlayBack.json", log}}}) {
        // The text ends by closing the object it is appended to, so point and TimeSkip each get
        // the same Canvas/Image/Text chain.
        const std::string label = R"("children": [{"name": "Canvas", "children": [{"name": "Image", "children": [
                                         {"name": "Text", "components": [{"type": "Text"}]}]}]}]})";
        engine.Spawn(
            R"({"name": "UseObject", "components": [{"type": "LineRenderer"}], "children": [{"name": "point", )" +
            label + R"(, {"name": "TimeSkip", )" + label + "]}");
        engine.Spawn(R"({"name": "UIRoot", "children": [{"name": "RootCanvas", "children": [
                            {"name": "next", "components": [{"type": "Button"}]}]}]})");
        engine.Spawn(R"({"name": "newRoot", "children": [{"name": "slot_<1,2>", "position": [1, 0, 2]},
                            {"name": "slot_<3,4>", "position": [3, 0, 43], "children": [{"name": "mine_gold_1"}]}]})");
        engine.Spawn(R"({"name": "CameraRoot", "components": [{"type": "PlayBack"}]})");
        engine.Step();
    }

    static void Press(int times) {
        while (times-- > 0) SceneObject::Find("next")->GetComponent<engine::Button>()->onClick.Raise();
    }

    static std::vector<std::string> LabelsOn(const std::string& slot) {
        std::vector<std::string> labels;
        // A Text lies three levels below its marker, under Image and Canvas, hence the climb for
        // the marker's name.
        for (const auto& text : SceneObject::Find(slot)->GetComponentsInChildren<engine::Text>())
            labels.push_back(text->GetTransform().Find("../../..")->Name() + ' ' + text->GetText());
        return labels;
    }
};

TEST(PlayBack, EachPressMarksTheNextVisitWithTheTimeSkipsBeforeIt) {
    PlayBackScene scene(R"([{"Event1": "Login"}, {"Event3": "shop"}, {"Event3": "to {1, 2} from {0, 0}"},
                            {"Event1": "UseTimeSkip", "Source1": "item_skip_4"}, {"Event1": "Mine", "Source1": "gold"}])");
    // The first press passes Login and shop, which name no slot, and takes the first braces of the
    // third row, {1, 2}. The second passes the time skip, which becomes the 4H label beside the
    // mark at the gold mine. The third finds no row left.
    scene.Press(3);

    EXPECT_THAT(scene.LabelsOn("slot_<1,2>"), ElementsAre("point 0"));
    EXPECT_THAT(scene.LabelsOn("slot_<3,4>"), ElementsAre("point 1", "timeSkip 4H"));
    const auto line = SceneObject::Find("UseObject")->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(3, 0.8f, 43));
    EXPECT_THAT(scene.engine.TakeErrors(), ElementsAre("m_Index 越界或者已到末尾！ (the log has no more rows)"));
}

TEST(PlayBack, StaysAtARowThatItCannotPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"Event3": "{9, 9}"}])", "m_curSlot is null！"},
        {R"([{"Event3": "} {"}])", "m_curSlot is null！"},
        {R"([{"Event1": "Mine", "Source1": "iron"}])", "没找到 iron (not found)"},
    };
    for (const auto& [log, error] : cases) {
        PlayBackScene scene(log);
        scene.Press(2);
        // The same error twice shows that a failed press does not move on; otherwise the second
        // would report the end of the log.
        EXPECT_THAT(scene.engine.TakeErrors(), ElementsAre(error, error));
    }
}

TEST(PlayBack, WithABrokenLogItHasNoRowsButStillScrollsWithinTheMap) {
    PlayBackScene scene("[{");
    scene.Press(1);
    EXPECT_THAT(scene.engine.TakeErrors(), ElementsAre(HasSubstr("PlayBack.json"), HasSubstr("m_Index")));

    Input::Instance().Inject(Input::MouseChange{{0, 1000}});
    scene.engine.Step();
    std::vector<float> depths;
    // From 1000 down to 800 moves the camera by 2. At that rate the next drop of 800 would add 8,
    // but the depth stops at 3, and the rise of 5000 stops at -20.
    for (const float height : {800.f, 0.f, 5000.f}) {
        Input::Instance().Inject(Input::MouseMove{{0, height}});
        scene.engine.Step();
        depths.push_back(SceneObject::Find("CameraRoot")->GetTransform().Position().z);
    }
    EXPECT_THAT(depths, ElementsAre(testing::FloatEq(2), 3, -20));
}

TEST(MapNodeReachInfo, ListsTheWalkabilityOfAGridAndOfNothingElse) {
    test::TestEngine engine;
    const auto grid = engine::Create<engine::GridGraph>();
    grid->origin = {0.5f, 0, -2.0004f};
    grid->rows = {".#.", "#."};

    const MapNodeReachInfo info(grid);
    EXPECT_EQ(info.MapWidth, 3);
    EXPECT_EQ(info.FirstNodePos, Vector3(0.5f, 0, -2));
    // An open cell counts 1 and a wall 0. The second row is one cell short of the width 3, and its
    // missing cell is listed as 0.
    EXPECT_THAT(info.NodeList, ElementsAre(1, 0, 1, 0, 1, 0));

    EXPECT_EQ(MapNodeReachInfo(engine::Create<engine::NavigationGraph>()).MapWidth, 0);
    EXPECT_EQ(engine.CountLogged("GridGraph=null  error"), 1);
}

}  // namespace
}  // namespace adit::game
