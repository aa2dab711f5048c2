/*
 * Checks the user interface from layout and text to drawing and input. The base fixture spawns a
 * tree of JSON under a root canvas; tests then change its components, step the engine or act
 * through a simulated player, and compare places, pixels or recorded events. Two fixtures built on
 * it deal with painting: one checks that a partial repaint equals a full one, the other that an
 * unchanged picture is kept and a changed one is not. Places and pixels count from the lower left
 * corner of the screen.
 */
#include <thread>

#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/scene_revision.h"
#include "engine/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_label.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_list.h"
#include "support/boxes.h"
#include "support/pictures.h"
#include "support/player.h"

namespace adit::engine {
namespace {

using test::Box;
using test::ImageBox;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using testing::ElementsAre;
using testing::HasSubstr;

/// 12 by 12: green, with a red frame 4 wide and a blue top left corner.
std::string FramePng() {
    // Rows count from the bottom, so y from 8 to 11 is the top. The three colours let a test tell
    // corner, edge and middle apart once the picture is stretched or sliced.
    Bitmap bitmap(12, 12, kRed);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bitmap.Set(4 + x, 4 + y, kGreen);
            bitmap.Set(x, 8 + y, kBlue);
        }
    return bitmap.ToPng();
}

/// A screen of 200 by 200 with a canvas whose units are its pixels.
class UI : public testing::Test {
protected:
    // The canvas argument is a run of components in JSON and not just one, so a test can add a
    // scaler. The step at the end lays everything out. The previous tree is not removed, so a test
    // that shows several destroys the root in between.
    void Show(const std::string& children, const std::string& canvas = R"({"type": "Canvas"})") {
        root = engine.Spawn(R"({"name": "Root", "components": [{"type": "UIRect"}, {"type": "EventSystem"}, )" +
                            canvas + R"(], "children": [)" + children + "]}");
        engine.Step();
    }

    template <class T = UIRect>
    T& At(std::string_view path) {
        return *root->GetTransform().Find(path)->Owner().GetComponent<T>();
    }

    /// On the screen, to a hundredth of a pixel.
    std::string Place(std::string_view path) {
        const auto corners = At(path).WorldCorners();
        // Adding 0 turns a negative zero, which rounding -0.001 gives, into a plain one; otherwise
        // it would be printed as "-0".
        const auto tidy = [](float value) { return std::round(value * 100) / 100 + 0.f; };
        return fmt::format("{},{} {}x{}", tidy(corners[0].x), tidy(corners[0].y), tidy(corners[2].x - corners[0].x),
                           tidy(corners[2].y - corners[0].y));
    }

    static Pixel Seen(int x, int y) { return Display::Instance().Draw().At(x, y); }

    // Draws first and then counts the pixels in the area that are not black, the colour of the
    // empty screen, so ink of another colour counts the same.
    static int Inked(Rect area) {
        const Bitmap& picture = Display::Instance().Draw();
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                count += area.Contains(Vector2(x, y)) && picture.At(x, y) != kBlack;
        return count;
    }

    // The sprite's region counts from the top left of the texture, so its 4 by 4 pixels are the
    // blue corner of the frame picture.
    test::TestEngine engine{{
        .files = {{"resources/frame.png", FramePng()},
                  {"resources/icons.atlas.json",
                   R"({"texture": "frame.png", "sprites": {"Icon_Blue": {"region": [0, 0, 4, 4]}}})"}},
        .settings = {{"screenWidth", "200"}, {"screenHeight", "200"}},
    }};
    test::Player player{engine};
    Handle<SceneObject> root;
};

TEST_F(UI, RectanglesFollowTheirAnchorsThroughAScaledCanvasAndAResize) {
    Show(R"({"name": "bar", "components": [{"type": "UIRect", "anchor": "StretchTop", "size": [-20, 10]}], "children": [
             {"name": "end", "components": [{"type": "UIRect", "anchor": "Right", "position": [-5, 0], "size": [4, 4]}]}]})",
         R"({"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [100, 50]})");
    // The width of 200 over 100 gives a scale of 2. The bar is 100 - 20 = 80 units wide, hence 160
    // pixels, and centred. "end" stands 5 units, or 10 pixels, in from the bar's right edge at
    // 180.
    EXPECT_EQ(Place("bar"), "20,180 160x20");
    EXPECT_EQ(Place("bar/end"), "162,186 8x8");

    // Now the height decides: 50 over 50 is a scale of 1, so units and pixels agree.
    At<CanvasScaler>("").matchWidthOrHeight = 1;
    Screen::Instance().Resize(300, 50);
    engine.Step();
    EXPECT_EQ(Place("bar"), "10,40 280x10");

    // Moves the lower left corner alone; the upper right one stays at 290, 50.
    At("bar").SetOffsetMin({0, -30});
    EXPECT_EQ(Place("bar"), "0,20 290x30");
    // The position is that of the pivot, the middle of the right edge: 7 - 4 = 3 and 9 - 2 = 7.
    At("bar/end").SetPosition({7, 9, 0});
    EXPECT_EQ(Place("bar/end"), "3,7 4x4");
}

TEST_F(UI, ACanvasThatMovesIntoAnotherGetsItsOwnRectangleBack) {
    Show("");
    const auto inner = engine.Spawn(Box("inner", {10, 20, 30, 40}, R"({"type": "Canvas"})"));
    // On its own a canvas fills the screen, and that must not have overwritten the rectangle that
    // it was given.
    inner->GetTransform().SetParent(root->GetTransform(), false);
    engine.Step();
    EXPECT_EQ(Place("inner"), "10,20 30x40");
}

TEST_F(UI, LayoutGroupsPlaceTheirChildren) {
    // Two places are enough to check: "a" gives the start, and "c", the last in the row, sums up
    // sizes and gaps. In the first case that is 1 + 20 + 5 + 25 + 5 = 56.
    const struct {
        std::string group, a, c;
    } cases[] = {
        {R"("HorizontalLayout", "spacing": 5, "padding": [1, 2, 3, 4])", "1,86 20x10", "56,86 20x10"},
        {R"("HorizontalLayout", "alignment": "BottomRight")", "35,0 20x10", "80,0 20x10"},
        {R"("VerticalLayout", "alignment": "Center", "spacing": 10)", "40,65 20x10", "40,25 20x10"},
        {R"("HorizontalLayout", "controlChildWidth": true)", "0,90 30x10", "30,90 70x10"},
        {R"("VerticalLayout", "controlChildWidth": true, "expandChildWidth": true)", "0,90 100x10", "0,70 100x10"},
        {R"("GridLayout", "cellSize": [45, 20], "spacing": [10, 2])", "0,80 45x20", "0,58 45x20"},
        {R"("GridLayout", "cellSize": [10, 10], "columns": 1, "alignment": "Right")", "90,55 10x10", "90,35 10x10"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.group);
        // "a" is 20 wide but prefers 30, and gets the 30 where the group controls the width. "c"
        // is flexible and then takes what is left, 100 - 30 = 70, as "b" asks for nothing. "loose"
        // must stay put in each group.
        Show(Box("group", {0, 0, 100, 100}, R"({"type": )" + row.group + "}",
                 Box("a", {0, 0, 20, 10}, R"({"type": "LayoutItem", "preferredSize": [30, -1]})") + "," +
                     Box("b", {0, 0, 25, 10}) + "," +
                     Box("loose", {1, 2, 3, 4}, R"({"type": "LayoutItem", "ignoreLayout": true})") + "," +
                     Box("c", {0, 0, 20, 10}, R"({"type": "LayoutItem", "flexibleSize": [1, -1]})")));
        EXPECT_EQ(Place("group/a"), row.a);
        EXPECT_EQ(Place("group/c"), row.c);
        EXPECT_EQ(Place("group/loose"), "1,2 3x4");
        DestroyImmediate(root);
    }
}

TEST_F(UI, ALayoutIsTheSameForTheSameStateHoweverItWasReached) {
    const auto group = [](const std::string& text, bool ignored) {
        return Box(
            "group", {0, 0, 200, 100}, R"({"type": "HorizontalLayout", "spacing": 5})",
            Box("text", {0, 0, 10, 20},
                R"({"type": "Text", "text": ")" + text +
                    R"(", "fontSize": 20}, {"type": "ContentFitter", "fitWidth": true})") +
                "," + Box("next", {0, 0, 30, 20}) + "," +
                Box("loose", {1, 2, 3, 4}, fmt::format(R"({{"type": "LayoutItem", "ignoreLayout": {}}})", ignored)) +
                "," + Box("last", {0, 0, 30, 20}));
    };
    const auto places = [&] {
        std::vector<std::string> seen;
        for (const char* part : {"group/text", "group/next", "group/loose", "group/last"}) seen.push_back(Place(part));
        return seen;
    };
    Show(group("a much longer text", true));
    const std::vector<std::string> atOnce = places();
    EXPECT_EQ(At("group/next").WorldCorners()[0].x, At("group/text").WorldCorners()[2].x + 5) << "after the text";
    EXPECT_EQ(atOnce[2], "1,2 3x4") << "where it was put";
    DestroyImmediate(root);

    Show(group("short", false));
    At<Text>("group/text").SetText("a much longer text");
    At<LayoutItem>("group/loose").ignoreLayout = true;
    // ignoreLayout is written as a plain field, which tells nobody, so the layout has to be marked
    // by hand; SetText needs no such call.
    At<LayoutItem>("group/loose").MarkLayoutDirty();
    engine.Step();
    EXPECT_EQ(places(), atOnce);
}

TEST_F(UI, ALayoutIsComputedAgainWhenItChangesAndOnlyThen) {
    // Stands on the list and counts the calls that a layout pass makes to it, one for each axis.
    struct Probe : UIComponent {
        void SetLayoutAlong(Axis) override { ++count; }
        int count = 0;
    };
    Show(Box("list", {0, 0, 100, 0},
             R"({"type": "VerticalLayout", "controlChildHeight": true}, {"type": "ContentFitter", "fitHeight": true})",
             Box("text", {0, 0, 100, 0}, R"({"type": "Text", "text": "one", "fontSize": 20})") + "," +
                 Box("row", {0, 0, 100, 0}, R"({"type": "LayoutItem", "minSize": [0, 7]})")));
    const float line = Font::Instance().LineHeight() * 20;
    EXPECT_FLOAT_EQ(At("list").Size().y, line + 7);

    const Handle<Probe> probe = At("list").Owner().AddComponent<Probe>();
    // Setting the text that is already there must not start a pass.
    At<Text>("list/text").SetText("one");
    engine.Step(3);
    EXPECT_EQ(probe->count, 0);

    // Six characters of 20 are 120 wide and break after the fifth. The hidden row takes its 7 out
    // of the height, and the two changes share a single pass.
    At<Text>("list/text").SetText("六个汉字两行");
    At("list/row").Owner().SetActive(false);
    engine.Step(3);
    EXPECT_FLOAT_EQ(At("list").Size().y, 2 * line);
    EXPECT_EQ(probe->count, 2) << "once for each axis";
}

TEST_F(UI, TextBreaksBetweenWordsAndChineseCharacters) {
    // Widths here are in units of the font size. A Chinese character takes 1, so three fit in 3;
    // Latin letters are narrower, hence the measured width.
    const float threeLetters = TextBlock::WidthOf(U"aaa");
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aa aa  a", threeLetters, {"aa", "aa", "a"}},
        {"aaaaaaa", threeLetters, {"aaa", "aaa", "a"}},
        {"a\n\nb\n", 9, {"a", "", "b", ""}},
        {"矿工挖矿", 3, {"矿工挖", "矿"}},
        {"矿工挖。好", 3, {"矿工", "挖。好"}},
        {"ab", 0.01f, {"a", "b"}},
        {"\xff", 9, {"\uFFFD"}},
    };
    for (const auto& row : cases) {
        // Blanks at a break vanish, a newline at the end leaves an empty last line, and a full
        // stop may not begin a line, so it draws the character before it down. However narrow the
        // width, a line holds at least one character, and a broken byte becomes the replacement
        // character.
        const TextBlock block(row.text, row.width);
        std::vector<std::string> lines;
        for (const auto& line : block.Lines()) lines.push_back(EncodeUtf8(block.CharactersOf(line)));
        EXPECT_EQ(lines, row.lines) << row.text;
    }
}

TEST_F(UI, TextIsDrawnWhereItIsAlignedAndRasterisedOnce) {
    Show(Box("text", {0, 0, 200, 200},
             R"({"type": "Text", "text": "金币", "fontSize": 40, "alignment": "BottomRight"})"));
    EXPECT_NEAR(At<Text>("text").PreferredWidth(), 80, 0.1);
    // Two characters of 40 fill x from 120 to 200 at the bottom. Each half has ink, and the whole
    // screen has as many inked pixels as that corner, so nothing lies elsewhere.
    EXPECT_GT(Inked({120, 0, 40, 50}), 300);
    EXPECT_GT(Inked({160, 0, 40, 50}), 300);
    EXPECT_EQ(Inked({0, 0, 200, 200}), Inked({120, 0, 80, 50}));
    EXPECT_EQ(Font::Instance().RasterisedCount(), 2);

    const base::Subscription label = ImmediateLabel::Drawing().Subscribe([](Painter& painter) {
        ImmediateLabel::Draw(painter, {10, 10, 100, 100}, "FPS", {.fontSize = 32});
    });
    // The label's rectangle counts from the top: 10 down from 200 is 190, and the line hangs below
    // that.
    EXPECT_GT(Inked({10, 150, 60, 40}), 200);
}

/// A canvas group with a plain and a filled image, a text, a texture shown whole as "mirror", what else is given, and
/// last a clip that is to be made a Window.
std::string GroupOfParts(const std::string& more = "") {
    // The extra boxes bring the commas between them and get one behind them here. "behind" is 60
    // wide in a window of 40, so that clipping has something to cut.
    return Box("group", {0, 0, 200, 200}, R"({"type": "CanvasGroup"})",
               ImageBox("plain", {100, 100, 40, 40}) + "," +
                   Box("filled", {150, 100, 40, 40},
                       R"({"type": "Image", "sprite": "frame.png", "imageType": "Filled", "fillMethod": "FromTop"})") +
                   "," + Box("text", {0, 150, 100, 40}, R"({"type": "Text", "text": "ore", "fontSize": 30})") + "," +
                   Box("mirror", {150, 150, 40, 40}, R"({"type": "TextureImage"})") + "," +
                   (more.empty() ? "" : more + ",") +
                   Box("window", {100, 40, 40, 40}, "", ImageBox("behind", {0, 0, 60, 60})));
}

// Adds nothing of its own: it makes the pictures clip through a type derived from Clip.
struct Window final : Clip {};

/// A camera that sees a quad and shows a small render texture through a canvas, with images, text, a clip, a label
/// and an overlay: all that feeds the picture.
class Picture : public UI {
protected:
    // Runs after the members below are made, so both cameras exist already. A view of 90 degrees
    // reaches 5 units to each side at a distance of 5, which puts the middle of the quad near
    // pixel 60, 140.
    Picture() {
        camera->fieldOfView = 90;
        quad = CreatePrimitive(PrimitiveType::Quad);
        quad->GetTransform().SetPosition({-2, 2, 5});
        mirror->targetTexture = Create<RenderTexture>(8, 8);
        mirror->clearFlags = ClearFlags::SolidColor;
        mirror->backgroundColor = kBlue.ToColor();
        // With an empty culling mask this camera draws no object, so its texture holds the
        // background colour alone, and a change of that colour is what the canvas has to pass on.
        mirror->cullingMask = {};
        mirror->depth = -1;

        Show(GroupOfParts());
        At<TextureImage>("group/mirror").texture = mirror->targetTexture;
        At("group/window").Owner().AddComponent<Window>();
        engine.Step();
    }

    /// The picture painted from nothing.
    static Bitmap WholePicture() {
        Screen& screen = Screen::Instance();
        const int width = screen.Width();
        // A picture of another width cannot be patched into this one, so drawing once at width + 1
        // and then at the real width leaves nothing to reuse.
        screen.Resize(width + 1, screen.Height());
        Display::Instance().Draw();
        screen.Resize(width, screen.Height());
        return Display::Instance().Draw();
    }

    Handle<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
    Handle<Camera> mirror = SceneObject::Create()->AddComponent<Camera>();
    Handle<SceneObject> quad;
    std::string label = "FPS";
    Color overlay = Color::White();
    // The listener reads the label at each drawing, so a test changes the field and leaves the
    // subscription alone. The same holds for the overlay's colour.
    base::Subscription labels = ImmediateLabel::Drawing().Subscribe([this](Painter& painter) {
        ImmediateLabel::Draw(painter, {0, 0, 100, 20}, label, {.fontSize = 16});
    });
    base::Subscription overlays = Display::Instance().Overlays.Subscribe([this](Painter& painter) {
        painter.DrawRect({190, 0, 10, 10}, overlay);
    });
};

TEST_F(Picture, AFrameInWhichNothingChangedPaintsNothing) {
    Display& display = Display::Instance();
    const Bitmap first = display.Draw();
    EXPECT_GT(display.PaintedPixels(), 200 * 200);
    const uint64_t version = display.PictureVersion();

    engine.Step(3);
    EXPECT_TRUE(display.Draw() == first);
    EXPECT_EQ(display.PaintedPixels(), 0);
    EXPECT_EQ(display.PictureVersion(), version);
}

TEST_F(Picture, FollowsEveryChangeOfWhatFeedsIt) {
    const Handle<Texture> frame = Resources::Find<Texture>("frame");
    // The changes are not undone, so each row starts from what the rows above it left. The frame
    // texture goes on the quad before its sampling changes, and the screen is resized last.
    const std::pair<std::string, std::function<void()>> kChanges[] = {
        {"object",
         [&] {
             engine.Spawn(ImageBox("new", {0, 100, 10, 10}))->GetTransform().SetParent(root->GetTransform(), false);
         }},
        {"transform",
         [&] {
             quad->GetTransform().SetPosition({-2, 1, 5});
         }},
        {"active state", [&] { At("group/plain").Owner().SetActive(false); }},
        {"component field", [&] { At<Image>("group/filled").SetFillAmount(0.5f); }},
        {"text", [&] { At<Text>("group/text").SetText("gold"); }},
        {"sprite",
         [&] { At<Image>("group/filled").SetSprite(Resources::Find<SpriteAtlas>("icons")->GetSprite("Icon_Blue")); }},
        {"texture", [&] { quad->GetComponent<Renderer>()->OwnMaterial().main.texture = frame; }},
        {"texture sampling", [&] { frame->SetSmooth(false); }},
        {"material", [&] { quad->GetComponent<Renderer>()->OwnMaterial().color = kGreen.ToColor(); }},
        {"colour", [&] { At<Image>("group/filled").color = kRed.ToColor(); }},
        {"camera", [&] { camera->fieldOfView = 60; }},
        {"clip",
         [&] {
             At("group/window").SetSize({20, 20});
         }},
        {"canvas", [&] { At<CanvasGroup>("group").alpha = 0.5f; }},
        {"render texture that is read", [&] { mirror->backgroundColor = kGreen.ToColor(); }},
        {"immediate label", [&] { label = "FPS:60"; }},
        {"overlay", [&] { overlay = kRed.ToColor(); }},
        {"screen size", [&] { Screen::Instance().Resize(150, 200); }},
    };
    Display& display = Display::Instance();
    for (const auto& [what, change] : kChanges) {
        const Bitmap before = display.Draw();
        change();
        engine.Step();
        const Bitmap after = display.Draw();
        EXPECT_FALSE(after == before) << what;
        // The check above would pass a partial repaint that leaves old pixels behind; this one
        // finds them by painting the same state from nothing.
        EXPECT_TRUE(after == WholePicture()) << what << ": what was painted again fits in with what was not";
    }
}

TEST_F(Picture, AChangePaintsTheRowsThatItReachesAndNoOthers) {
    Display& display = Display::Instance();
    display.Draw();
    At<Text>("group/text").SetText("gold");
    engine.Step();
    display.Draw();
    EXPECT_GT(display.PaintedPixels(), 0);
    // The bound allows 60 of the 200 rows, a few more than the text has but far fewer than a whole
    // picture.
    EXPECT_LE(display.PaintedPixels(), 200 * 60) << "the text is 40 rows high";
}

/// Canvases alone, laid over the screen: a picture of them stands while nothing that they are drawn from changes.
class StandingPicture : public UI {
protected:
    StandingPicture() {
        // "inner" covers 60 to 120 and "plain" 100 to 140 each way, so they overlap by 20 pixels
        // and a change in their order can be seen.
        Show(GroupOfParts(Box("inner", {60, 60, 60, 60}, R"({"type": "Canvas"})", ImageBox("under", {0, 0, 60, 60})) +
                          "," + ImageBox("spare", {0, 100, 20, 20}) + "," +
                          Box("framed", {25, 0, 20, 20}, R"({"type": "Image", "sprite": "frame.png"})") + "," +
                          ImageBox("icon", {0, 0, 20, 20}) + "," +
                          Box("hidden", {0, 40, 20, 20}, R"({"type": "Canvas"})", ImageBox("veiled", {0, 0, 20, 20}))));
        At<Image>("group/icon").SetSprite(Resources::Find<SpriteAtlas>("icons")->GetSprite("Icon_Blue"));
        // Nothing under this canvas shows while it is off. Its destruction, the last change in the
        // test below, lets "veiled" fall to the canvas above, so the picture must change then.
        At<Canvas>("group/hidden").SetEnabled(false);
        At<TextureImage>("group/mirror").texture = shown;
        At("group/window").Owner().AddComponent<Window>();
        // Filled by a copy and not by a camera, since a camera that draws into a texture keeps a
        // picture from standing.
        Display::Instance().Copy(*Resources::Find<Texture>("frame"), shown);
        engine.Step();
        Display::Instance().Draw();
        engine.Step();
    }

    Handle<RenderTexture> shown = Create<RenderTexture>(8, 8);
};

TEST_F(StandingPicture, StandsUntilAnythingThatItIsDrawnFromChanges) {
    const Handle<Texture> frame = Resources::Find<Texture>("frame");
    const Handle<Material> material = Create<Material>();
    material->color = {0.5f, 0.5f, 0.5f, 1};
    // The destructions come last, because rows above still use what they destroy: the frame
    // texture, for instance, is copied and resampled before it goes.
    const std::pair<std::string, std::function<void()>> kChanges[] = {
        {"object",
         [&] {
             engine.Spawn(ImageBox("new", {30, 125, 10, 10}))->GetTransform().SetParent(At("group"));
         }},
        {"place",
         [&] {
             At("group/plain").SetAnchoredPosition({90, 90});
         }},
        {"scale",
         [&] {
             At("group/plain").SetLocalScale({2, 1, 1});
         }},
        {"order of siblings", [&] { At("group/plain").SetSiblingIndex(10); }},
        {"active state", [&] { At("group/plain").Owner().SetActive(false); }},
        {"enabled component", [&] { At<Image>("group/spare").SetEnabled(false); }},
        {"fill", [&] { At<Image>("group/filled").SetFillAmount(0.5f); }},
        {"image type", [&] { At<Image>("group/filled").type = ImageType::Simple; }},
        {"sprite",
         [&] { At<Image>("group/filled").SetSprite(Resources::Find<SpriteAtlas>("icons")->GetSprite("Icon_Blue")); }},
        {"text", [&] { At<Text>("group/text").SetText("gold"); }},
        {"font size", [&] { At<Text>("group/text").SetFontSize(20); }},
        {"alignment", [&] { At<Text>("group/text").alignment = Alignment::Right; }},
        {"colour", [&] { At<Text>("group/text").color = kRed.ToColor(); }},
        {"tint", [&] { At<Image>("group/inner/under").tint = kGreen.ToColor(); }},
        {"material", [&] { At<Image>("group/inner/under").material = material; }},
        {"material's colour", [&] { material->color = kBlue.ToColor(); }},
        {"canvas group", [&] { At<CanvasGroup>("group").alpha = 0.5f; }},
        {"inner canvas's order",
         [&] {
             At<Canvas>("group/inner").overrideSorting = true;
             At<Canvas>("group/inner").sortingOrder = 5;
         }},
        {"clip",
         [&] {
             At("group/window").SetSize({20, 20});
         }},
        {"texture drawn into", [&] { Display::Instance().Copy(*frame, shown, material.Get()); }},
        {"texture sampling", [&] { frame->SetSmooth(false); }},
        {"screen size", [&] { Screen::Instance().Resize(150, 200); }},
        {"object destroyed", [&] { DestroyImmediate(At("group/text").Owner()); }},
        {"shown sprite destroyed", [&] { Destroy(At<Image>("group/framed").GetSprite()); }},
        {"texture of a shown sprite destroyed", [&] { Destroy(frame); }},
        {"atlas of a shown sprite destroyed", [&] { Destroy(Resources::Find<SpriteAtlas>("icons")); }},
        {"disabled canvas destroyed", [&] { Destroy(At<Canvas>("group/hidden")); }},
    };
    Display& display = Display::Instance();
    // As a window draws: within the frame, before the memory of what was destroyed in it goes.
    const base::Subscription drawing = engine.App().On(Phase::Render).Subscribe([&] { display.Draw(); });
    for (const auto& [what, change] : kChanges) {
        engine.Step();
        const Bitmap before = display.Draw();
        engine.Step();
        // Without this the check after the change would prove little, for a picture that never
        // stands would pass it as well.
        EXPECT_TRUE(display.LastPictureStood()) << "before the change of " << what;
        change();
        engine.Step();
        // Read before Draw is called again: the picture meant is the one that the listener above
        // drew within the step.
        EXPECT_FALSE(display.LastPictureStood()) << what;
        EXPECT_FALSE(display.Draw() == before) << what;
    }
}

TEST_F(StandingPicture, CountsEveryChangeMadeOnOtherThreadsWhileFramesAreDrawn) {
    constexpr int kThreads = 4, kChanges = 100'000;
    Display& display = Display::Instance();
    const uint64_t start = SceneRevision::Now();
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            // A count that is not atomic would lose some of the 4 * 100,000 steps when threads
            // meet, and the sum below would come out short.
            for (int change = 0; change < kChanges; ++change) SceneRevision::Advance();
            --running;
        });
    uint64_t drawnAt = start;
    do {
        const uint64_t now = SceneRevision::Now();
        EXPECT_GE(now, drawnAt);
        display.Draw();
        // If the count moved between the last reading and this one, a change came after the last
        // picture, so that picture must not have been kept. A change during the drawing falls
        // before the next reading and is not held against it.
        EXPECT_FALSE(now != drawnAt && display.LastPictureStood()) << "a change since the last picture";
        drawnAt = SceneRevision::Now();
    } while (running > 0);
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(SceneRevision::Now() - start, uint64_t{kThreads} * kChanges);
    // The first drawing takes in what changed after the loop's last one, and the second finds
    // nothing new.
    display.Draw();
    display.Draw();
    EXPECT_TRUE(display.LastPictureStood());
}

TEST_F(StandingPicture, IsDrawnEachTimeWhenSomethingDrawsThatCannotBeChecked) {
    Display& display = Display::Instance();
    display.Draw();
    {
        const base::Subscription label = ImmediateLabel::Drawing().Subscribe([](Painter& painter) {
            ImmediateLabel::Draw(painter, {0, 0, 100, 20}, "FPS", {});
        });
        display.Draw();
        // Nothing changed between the two drawings, so the second would stand if it were not for
        // the label's listener, which cannot say whether it would draw the same again.
        display.Draw();
        EXPECT_FALSE(display.LastPictureStood());
    }
    display.Draw();
    display.Draw();
    EXPECT_TRUE(display.LastPictureStood());
    {
        // A check answers only for the listeners that come with it.
        const base::Subscription check = display.AddSource({.unchanged = [] { return true; }});
        const base::Subscription overlay = display.Overlays.Subscribe([](Painter&) {});
        display.Draw();
        display.Draw();
        EXPECT_FALSE(display.LastPictureStood()) << "a listener that does not answer";
    }
    {
        bool same = true;
        // A source brings its drawing and the answer for it together, so the picture may stand for
        // as long as the answer is true.
        const base::Subscription source = display.AddSource({
            .overlays =
                [](Painter& painter) {
                    painter.DrawRect({0, 0, 5, 5}, kRed.ToColor());
                },
            .unchanged = [&] { return same; },
        });
        display.Draw();
        display.Draw();
        EXPECT_TRUE(display.LastPictureStood()) << "a source that answers";
        same = false;
        display.Draw();
        EXPECT_FALSE(display.LastPictureStood()) << "a source whose answer changed";
    }

    const Handle<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
    camera->targetTexture = Create<RenderTexture>(8, 8);
    display.Draw();
    display.Draw();
    EXPECT_FALSE(display.LastPictureStood()) << "a camera that draws into a texture";
}

TEST(UIText, AFrameWhoseGlyphsOutgrowTheirCacheIsPaintedWhole) {
    test::TestEngine engine({.settings = {{"screenWidth", "2600"}, {"screenHeight", "2600"}}});
    std::u32string characters;
    // One hundred different characters of 256 pixels, about ten to a line of 2600, so that one
    // picture needs them all at once.
    for (char32_t character = U'一'; character < U'一' + 100; ++character) characters += character;
    engine.Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [)" +
                 Box("text", {0, 0, 2600, 2600},
                     R"({"type": "Text", "fontSize": 256, "text": ")" + EncodeUtf8(characters) + R"("})") +
                 "]}");
    engine.Step();

    const Bitmap first = Display::Instance().Draw();
    EXPECT_GE(Font::Instance().RasterisedCount(), 100);
    const auto inked = [&](int top) {
        int count = 0;
        for (int x = 0; x < first.Width(); ++x) count += first.At(x, top) != kBlack;
        return count;
    };
    EXPECT_GT(inked(2600 - 128), 100) << "the first line";
    // Looks seven lines further down, since a glyph that lost its place in the cache during the
    // frame could leave a gap in an early line or a late one.
    EXPECT_GT(inked(2600 - 128 - 7 * static_cast<int>(Font::Instance().LineHeight() * 256)), 100) << "the last line";
}

TEST(UIWithoutAFont, TextKeepsASizeAndTheFailureIsLoggedOnce) {
    test::TestEngine engine({.settings = {{"fontFile", "missing.ttf"}}});
    const auto text = engine.Spawn(R"({"components": [{"type": "Canvas"}, {"type": "Text", "text": "abc"}]})");
    engine.Step();
    Display::Instance().Draw();
    EXPECT_GT(text->GetComponent<Text>()->PreferredWidth(), 0);
    // The step, the drawing and the width all deal with a text whose font is absent, yet one
    // message is expected.
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("missing.ttf")));
}

TEST_F(UI, ImagesAreStretchedSlicedAndFilled) {
    // Stretched tenfold, so the blue corner ends at x = 40 and begins at y = 80.
    const std::string plain = R"("sprite": "frame.png")";
    // The border keeps its 4 pixels and the middle takes the rest, so blue is found at 1, 118,
    // while 30, 30 is already green.
    const std::string sliced = R"("sprite": {"texture": "frame.png", "border": [4, 4, 4, 4]}, "imageType": "Sliced")";
    // 0.3 of 120 is 36, so the edge lies between 35 and 37, or from the top between 85 and 82. The
    // round fills begin at the top and cover 108 degrees: the point 118, 50 is at about 100 and
    // inside, 118, 30 at about 117 and outside.
    const std::string filled = R"("color": "#00FF00", "imageType": "Filled", "fillAmount": 0.3, "fillMethod": )";
    const struct {
        std::string fields;
        int x, y;
        Pixel seen;
    } cases[] = {
        {plain, 15, 105, kBlue},
        {plain, 15, 15, kRed},
        {plain, 60, 60, kGreen},
        {sliced, 1, 118, kBlue},
        {sliced, 1, 60, kRed},
        {sliced, 30, 30, kGreen},
        {filled + R"("FromLeft")", 35, 60, kGreen},
        {filled + R"("FromLeft")", 37, 60, kBlack},
        {filled + R"("FromTop")", 60, 85, kGreen},
        {filled + R"("FromTop")", 60, 82, kBlack},
        {filled + R"("Clockwise")", 118, 118, kGreen},
        {filled + R"("Clockwise")", 118, 50, kGreen},
        {filled + R"("Clockwise")", 118, 30, kBlack},
        {filled + R"("Anticlockwise")", 118, 118, kBlack},
    };
    for (const auto& row : cases) {
        Show(Box("image", {0, 0, 120, 120}, R"({"type": "Image", )" + row.fields + "}"));
        EXPECT_EQ(Seen(row.x, row.y), row.seen) << row.fields << " at " << row.x << ", " << row.y;
        DestroyImmediate(root);
    }
}

TEST_F(UI, ASpriteOfAnAtlasAppearsWhenTheAtlasIsHandedOver) {
    SpriteAtlas::Delivery deliver;
    SpriteAtlas::Requested().Add([&](const std::string& name, const SpriteAtlas::Delivery& delivery) {
        EXPECT_EQ(name, "Icons");
        // The request is kept and answered later, which leaves the image without a sprite in the
        // meantime, so the screen stays black there.
        deliver = delivery;
    });
    Show(Box("icon", {0, 0, 20, 20}, R"({"type": "Image", "sprite": {"atlas": "Icons", "name": "Icon_Blue"}})"));
    EXPECT_EQ(Seen(10, 10), kBlack);

    deliver(Resources::Find<SpriteAtlas>("icons"));
    EXPECT_EQ(Seen(10, 10), kBlue);
    At<Image>("icon").SetNativeSize();
    EXPECT_EQ(Place("icon"), "0,0 4x4");
}

TEST_F(UI, BrokenFieldsAreNamed) {
    for (const auto& [component, message] : std::initializer_list<std::pair<std::string, std::string>>{
             {R"("UIRect", "anchor": "Nowhere")", "unknown anchor"},
             {R"("Image", "sprite": "absent.png")", "there is no asset \"absent.png\""},
             {R"("Image", "sprite": "icons.atlas.json")", "neither a picture nor a sprite"},
             {R"("Image", "sprite": {"texture": "frame.png", "boarder": 1})", "boarder: unknown field"}}) {
        const std::string json = R"({"components": [{"type": )" + component + "}]}";
        EXPECT_THAT(test::FailureOf([&] { engine.Spawn(json); }), HasSubstr(message));
    }
}

TEST_F(UI, WhatIsSeenOnTopIsHitFirst) {
    const auto image = [](const std::string& color) { return R"({"type": "Image", "color": ")" + color + "\"}"; };
    // "raised" comes first and would lie under "back" but for its own canvas of order 1. "clipped"
    // reaches to 199 and is cut at 150, so the point 160, 160 belongs to "back" for eye and
    // pointer alike. "ghost" halves the red to 127 and lets the pointer through.
    Show(Box("raised", {0, 0, 50, 50},
             image("#00F") + R"(, {"type": "Canvas", "overrideSorting": true, "sortingOrder": 1})") +
         "," + Box("back", {0, 0, 200, 200}, image("#F00")) + "," +
         Box("window", {100, 100, 50, 50}, R"({"type": "Clip"})", Box("clipped", {0, 0, 99, 99}, image("#0F0"))) + "," +
         Box("ghost", {0, 100, 50, 50}, R"({"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false})",
             Box("veil", {0, 0, 50, 50}, image("#000"))));
    const struct {
        int x, y;
        Pixel seen;
        std::string hit;
    } cases[] = {{25, 25, kBlue, "raised"},
                 {125, 125, kGreen, "clipped"},
                 {160, 160, kRed, "back"},
                 {25, 125, {127, 0, 0, 255}, "back"}};
    for (const auto& row : cases) {
        EXPECT_EQ(Seen(row.x, row.y), row.seen) << row.x << ", " << row.y;
        EXPECT_EQ(EventSystem::Current()->RaycastAll(Vector2(row.x, row.y)).at(0).sceneObject->Name(), row.hit);
    }
}

TEST_F(UI, CanvasesOfOneSortingOrderAreDrawnInTheOrderThatTheyWereMadeHoweverTheyWereHidden) {
    const auto canvas = [&](const std::string& name, const std::string& color) {
        return engine.Spawn(R"({"name": ")" + name + R"(", "components": [{"type": "UIRect"}, {"type": "Canvas"}],
                               "children": [)" +
                            Box(name + " fill", {0, 0, 200, 200}, R"({"type": "Image", "color": ")" + color + "\"}") +
                            "]}");
    };
    Show("");
    const Handle<SceneObject> under = canvas("under", "#F00");
    canvas("over", "#00F");
    // Showing a canvas again must not count as making it anew, or "under" would come back on top
    // of "over".
    const std::function<void(bool)> hides[] = {
        [&](bool hidden) { under->SetActive(!hidden); },
        [&](bool hidden) { under->GetComponent<Canvas>()->SetEnabled(!hidden); },
    };
    for (const auto& hide : hides) {
        engine.Step();
        EXPECT_EQ(Seen(100, 100), kBlue);
        hide(true);
        engine.Step();
        EXPECT_EQ(Seen(100, 100), kBlue);
        hide(false);
        engine.Step();
        EXPECT_EQ(Seen(100, 100), kBlue) << "the one made last stays on top";
        EXPECT_EQ(EventSystem::Current()->RaycastAll(Vector2(100, 100)).at(0).sceneObject->Name(), "over fill");
    }
}

TEST_F(UI, ACanvasInFrontOfACameraLooksAndAnswersLikeAnOverlay) {
    // An odd place and rotation, so that the canvas has to follow the camera to come out as a
    // rectangle of exactly 40 by 50 pixels.
    const auto camera = engine.Spawn(R"({"position": [3, 4, 5], "rotation": [10, 20, 30],
                                         "components": [{"type": "Camera"}]})");
    Show(Box("button", {20, 30, 40, 50}, R"({"type": "Image", "color": "#F00"}, {"type": "PointerEvents"})"));
    At<Canvas>("").mode = CanvasMode::Camera;
    At<Canvas>("").worldCamera = camera->GetComponent<Camera>();
    engine.Step();
    EXPECT_EQ(Inked({0, 0, 200, 200}), 40 * 50);
    EXPECT_EQ(Inked({20, 30, 40, 50}), 40 * 50);

    std::vector<Vector2> points;
    At<PointerEvents>("button").onClick.Add([&](const PointerData& pointer) {
        // The way through the camera costs some precision, hence the rounding: 25 - 20 = 5 and 37
        // - 30 = 7. The second click, at x = 15, is left of the button and adds no point.
        points.push_back(glm::round(*At("button").ScreenToLocal(pointer.position, pointer.pressRaycast.camera)));
    });
    player.Click({25, 37});
    player.Click({15, 37});
    EXPECT_THAT(points, ElementsAre(Vector2(5, 7)));
}

TEST_F(UI, PointerEventsComeInOrderAndBubbleToWhoeverTakesThem) {
    const std::string listening = R"({"type": "Image"}, {"type": "PointerEvents"})";
    // The label covers the whole of "a" and has no listeners, so what hits it must go up to "a".
    Show(Box("a", {0, 0, 50, 50}, listening, Box("label", {0, 0, 50, 50}, R"({"type": "Image"})")) + "," +
         Box("b", {100, 0, 50, 50}, listening));
    std::string heard;
    for (const std::string name : {"a", "b"}) {
        PointerEvents& e = At<PointerEvents>(name);
        for (const auto& entry :
             std::initializer_list<std::pair<PointerEvents::Listeners*, std::string>>{{&e.onEnter, "enter"},
                                                                                      {&e.onExit, "exit"},
                                                                                      {&e.onDown, "down"},
                                                                                      {&e.onUp, "up"},
                                                                                      {&e.onClick, "click"},
                                                                                      {&e.onBeginDrag, "begin"},
                                                                                      {&e.onDrag, "drag"},
                                                                                      {&e.onEndDrag, "end"},
                                                                                      {&e.onDrop, "drop"}})
            entry.first->Add([&heard, word = name + "." + entry.second + " "](const PointerData&) { heard += word; });
    }

    player.Down({10, 10});
    // Five pixels are too few for a drag, so this is still a click.
    player.Up({15, 10});
    EXPECT_EQ(std::exchange(heard, ""), "a.enter a.down a.up a.click ");

    // The pointer is inside "a" already, so no enter comes. Up and end go to "a", where the press
    // began, the drop goes to "b", where it ended, and no click follows the drag.
    player.Down({15, 10});
    player.MoveTo({110, 10});
    player.Up({110, 10});
    player.MoveTo({190, 190});
    EXPECT_EQ(std::exchange(heard, ""), "a.down a.exit b.enter a.begin a.drag a.up b.drop a.end b.exit ");

    // Each finger has an enter and an exit of its own, and lifting the second leaves the press of
    // the first untouched.
    player.Do(Input::Finger{1, TouchPhase::Began, {10, 10}});
    player.Do(Input::Finger{2, TouchPhase::Began, {110, 10}});
    player.Do(Input::Finger{2, TouchPhase::Ended, {110, 10}});
    player.Do(Input::Finger{1, TouchPhase::Ended, {10, 10}});
    engine.Step();
    EXPECT_EQ(heard, "a.enter a.down b.enter b.down b.up b.click b.exit a.up a.click a.exit ");
}

TEST_F(UI, AButtonClicksOnlyWhileUsableAndMayDestroyEverything) {
    Show(Box("group", {0, 0, 50, 50}, R"({"type": "CanvasGroup"})",
             Box("button", {0, 0, 50, 50}, R"({"type": "Image"}, {"type": "Button", "pressedTint": "#F00"})")));
    int clicks = 0;
    At<Button>("group/button").onClick.Add([&] { ++clicks; });

    player.Down({10, 10});
    EXPECT_EQ(Seen(10, 10), kRed);
    // Let go outside the button, so the press has shown its tint but is no click.
    player.Up({90, 90});
    At<CanvasGroup>("group").SetInteractable(false);
    player.Click({10, 10});
    EXPECT_EQ(clicks, 0);

    At<CanvasGroup>("group").SetInteractable(true);
    // This listener destroys the tree in the middle of the click's own event. The next click finds
    // nothing, so the count stays at 1.
    At<Button>("group/button").onClick.Add([&] { DestroyImmediate(root); });
    player.Click({10, 10});
    player.Click({10, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UI, TogglesAndSlidersShowAndReportTheirValues) {
    Show(Box("toggle", {0, 0, 20, 20}, R"({"type": "Image"}, {"type": "Toggle", "checkmark": "mark"})",
             Box("mark", {0, 0, 20, 20}, R"({"type": "Image", "color": "#0F0"})")) +
         "," +
         Box("slider", {0, 100, 100, 20},
             R"({"type": "Image"}, {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "fillRect": "fill"})",
             Box("fill", {0, 0, 0, 0})));
    std::vector<float> values;
    At<Toggle>("toggle").onValueChanged.Add([&](bool on) { values.push_back(on); });
    At<Slider>("slider").onValueChanged.Add([&](float value) { values.push_back(value); });

    EXPECT_NE(Seen(10, 10), kGreen);
    player.Click({10, 10});
    EXPECT_EQ(Seen(10, 10), kGreen);

    // 32 of 100 on a scale to 10 is 3.2, and whole numbers make that 3, so the fill is 30 wide.
    player.Down({32, 110});
    EXPECT_EQ(Place("slider/fill"), "0,100 30x20");
    // Dragging on past the end holds the value at 10, and the release further out changes nothing,
    // so 10 is reported once.
    player.MoveTo({190, 0});
    player.Up({195, 0});
    At<Slider>("slider").SetValue(NAN);
    EXPECT_THAT(values, ElementsAre(1, 3, 10, 0));
}

TEST_F(UI, AnInputFieldEditsByCharacters) {
    Show(Box(
        "field", {0, 0, 100, 40},
        R"({"type": "Image", "color": "#000"}, {"type": "InputField", "textComponent": "text", "characterLimit": 6})",
        Box("text", {0, 0, 100, 40}, R"({"type": "Text", "fontSize": 30})")));
    InputField& field = At<InputField>("field");
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& text) { ended.push_back(text); });

    // Typed before the field has the focus, so it must not arrive.
    player.Type("unheard");
    player.Click({10, 10});
    // The newline is dropped. Left and Backspace take the "a" from between the other two, and of
    // the five characters typed next four fit, which makes six.
    player.Type("矿a工\n");
    player.Press(Key::Left);
    player.Press(Key::Backspace);
    player.Type("一二三四五");
    EXPECT_EQ(Inked({104, 0, 96, 200}), 0) << "it slides within its box";
    player.Click({150, 150});

    // The caret goes to the boundary at 30, after the first character, so Delete takes the second.
    // Escape then puts back the text from before, and onEndEdit reports that.
    player.Click({31, 10});
    player.Press(Key::Delete);
    EXPECT_EQ(field.GetText(), "矿二三四工");
    player.Press(Key::Escape);

    field.SetText("");
    field.SetKind(InputKind::Decimal);
    field.Activate();
    // The letter, the second point and the minus that is not in front are refused, which leaves
    // "-1.5". As a password those four characters show as four stars.
    player.Type("-1x.5.-");
    player.Press(Key::Return);
    EXPECT_THAT(ended, ElementsAre("矿一二三四工", "矿一二三四工", "-1.5"));

    field.SetKind(InputKind::Password);
    EXPECT_EQ(At<Text>("field/text").GetText(), "****");
}

TEST_F(UI, AScrollListIsDraggedFlickedAndHeldWithinItsContent) {
    Show(Box("list", {0, 0, 100, 100}, R"({"type": "ScrollList", "content": "content"})",
             Box("content", {0, -900, 100, 1000}, "",
                 Box("button", {0, 900, 100, 50}, R"({"type": "Image"}, {"type": "Button"})"))));
    ScrollList& list = At<ScrollList>("list");
    // 0 at the top and 900 at the bottom, as the content is 1000 high and the list 100.
    const auto scrolled = [&] { return At("list/content").AnchoredPosition().y + 900; };
    At<Button>("list/content/button").onClick.Add([] { FAIL() << "a drag is no click"; });
    EXPECT_EQ(list.VerticalPosition(), 1);

    player.Down({50, 10});
    // This move just starts the drag. The content follows the next one, by 20 and not by 35, and
    // ignores the part sideways. The press began on the button, whose click must not come.
    player.MoveTo({50, 25});
    player.MoveTo({70, 45});
    EXPECT_EQ(Place("list/content"), "0,-880 100x1000");
    player.Up({70, 45});
    // Enough steps for the flick to run out, so that the velocity is exactly zero and not just
    // small.
    engine.Step(200);
    EXPECT_GT(scrolled(), 60);
    EXPECT_EQ(list.velocity, Vector2());

    list.SetVerticalPosition(1);
    player.Down({50, 90});
    player.MoveTo({50, 70});
    // Pulled 60 beyond the top, the content yields by less than that and springs back once it is
    // let go.
    player.MoveTo({50, 10});
    EXPECT_THAT(scrolled(), testing::AllOf(testing::Lt(-10), testing::Gt(-60)));
    player.Up({50, 10});
    engine.Step(40);
    EXPECT_EQ(scrolled(), 0);

    player.Do(Input::Wheel{{0, -100}});
    EXPECT_EQ(scrolled(), 900);
    // Shorter than the list, the content has nowhere to scroll and comes to rest on the list's
    // lower edge.
    At("list/content").SetSize({100, 40});
    engine.Step(40);
    EXPECT_EQ(Place("list/content"), "0,0 100x40");
}

}  // namespace
}  // namespace adit::engine
