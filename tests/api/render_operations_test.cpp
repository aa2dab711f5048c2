/*
 * Drives the rendering operations that scripts call and checks their effect on pixels, renderers,
 * transforms and lightmaps. Most scenes are cubes built from JSON, placed so that the expected
 * centres and pixels can be worked out by hand. The fixture starts the game with a fixed screen
 * and fixed sorting layers, and puts Find and Vector3 into Lua globals for the scripts that
 * follow. Results are read either through the script again or straight from the engine objects.
 */
#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "engine/render/lighting.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/pictures.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

using engine::Handle;
using engine::SceneObject;
using engine::Vector3;

class RenderOperations : public testing::Test {
protected:
    RenderOperations() { game.Run("Find, Vector3 = Engine.SceneObject.Find, Engine.Vector3"); }

    // The position is spliced in as JSON text, so callers pass it with its brackets.
    static std::string Cube(const std::string& name, const std::string& position) {
        return R"({"name": ")" + name + R"(", "position": )" + position +
               R"(, "components": [{"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"}]})";
    }

    // Layer numbers start with Default at 0, which makes Near 1 and Top 2.
    test::TestGame game{{.settings = {{"screenWidth", "100"}, {"screenHeight", "100"}, {"sortingLayers", "Near,Top"}}}};
};

TEST_F(RenderOperations, AScriptBuildsAPictureAndPicksAPointInIt) {
    game.Run(R"(
        local eye = Engine.SceneObject("Eye")
        eye.tag = "MainCamera"
        eye:AddComponent(Engine.Camera).fieldOfView = 90
        cube = Engine.SceneObject.CreatePrimitive(Engine.PrimitiveType.Cube)
        cube.transform.position = Vector3(2, 0, 5)
        host:SetMaterialColor(cube, 0, 1, 0, 1)
        function Pick(z)
            local met, point = Engine.Camera.main:ScreenToWorldPointInPlane(Engine.Input.mousePosition, Vector3(0, 0, 3), Vector3(0, 0, z))
            return met, math.floor(point.x + 0.5), math.floor(point.z + 0.5)
        end)");
    // With a 90 degree field of view the picture spans x from -5 to 5 at depth 5. Pixel 70 of 100
    // therefore looks at 0.4 * 5 = 2, where the green cube stands.
    EXPECT_EQ(test::Screenshot().At(70, 50), test::kGreen);

    // The finger also acts as the mouse: after the step, button 0 has gone down and mousePosition,
    // which Pick reads, is at the same pixel.
    engine::Input::Instance().Inject(engine::Input::Finger{1, engine::TouchPhase::Began, {70, 50}});
    game.Step();
    EXPECT_EQ(game.Run("return Engine.Input.ButtonWentDown(0), Engine.Input.touches[1].position.x"), "true, 70");
    EXPECT_EQ(game.Run("return Pick(5)"), "true, 2, 5");
    // This plane lies behind the camera, so nothing is met and the point comes back as zeros.
    EXPECT_EQ(game.Run("return Pick(-5)"), "false, 0, 0");

    game.Run("host:SetMaterialColor(Find('Eye'), 0, 0, 0, 0)");
    EXPECT_THAT(game.TakeErrors(), testing::ElementsAre("script:1: MeshRenderer is null, obj=Eye"));
    // A script still holds a value for the destroyed cube, so it has to ask SceneObjectIsNull.
    // Painting that cube must not raise an error, or the return line would not be reached.
    EXPECT_EQ(game.Run(R"(
        local before = host:SceneObjectIsNull(cube)
        cube:TryDestroyImmediate()
        host:SetMaterialColor(cube, 0, 0, 0, 0)
        return before, host:SceneObjectIsNull(cube), host:SceneObjectIsNull(nil))"),
              "false, true, true");
}

TEST_F(RenderOperations, CombineMeshSplitsTheBuildingsBetweenTwoMasks) {
    struct Row {
        const char* unlockIds;
        int locked, unlocked;
    };
    // The middle row gives its id as a string, and it still picks building 2. The last row names
    // no building of the town but has as many ids as the building list, and all three buildings
    // are expected to be unlocked.
    for (const Row& row : {Row{"{}", 3, 0}, Row{"{'2'}", 2, 1}, Row{"{5, 6, 7, 8}", 0, 3}}) {
        SCOPED_TRACE(row.unlockIds);
        const Handle<SceneObject> town =
            game.Spawn(R"({"name": "Town", "position": [10, 0, 0], "children": [)" + Cube("mask", "[-10, 0, 0]") + "," +
                       Cube("1", "[1, 0, 0]") + "," + Cube("2", "[2, 0, 0]") + "," + Cube("3", "[3, 0, 0]") + "]}");
        // This call with a nil list names building 1, yet the counts below still have to include
        // that building. In the next call 99 matches no child and is passed over.
        game.Run("host:CombineMesh(Find('Town'), {1}, nil)");
        game.Run(fmt::format("host:CombineMesh(Find('Town'), {{1, 2, 3, 99}}, {})", row.unlockIds));
        EXPECT_EQ(town->GetTransform().ChildCount(), 1);

        for (const bool unlocked : {false, true}) {
            const int count = unlocked ? row.unlocked : row.locked;
            const Handle<SceneObject> mask = SceneObject::Find(unlocked ? "/unlock_mask" : "/lock_mask");
            ASSERT_EQ(static_cast<bool>(mask), count > 0);
            if (!mask) continue;
            EXPECT_EQ(mask->GetTransform().ChildCount(), count);
            EXPECT_FALSE(mask->GetTransform().Child(0).Owner().IsActiveSelf());
            // A cube has 12 triangles, so 36 indices. A mask that combines two buildings must hold
            // 72.
            EXPECT_EQ(mask->GetComponent<engine::MeshFilter>()->SharedMesh()->triangles.size(), count * 36);
            const Handle<engine::Renderer> renderer = mask->GetComponent<engine::Renderer>();
            // The buildings stand at world x = 11, 12 and 13. Each split in the table centres on
            // 12: 1 and 3 together, 2 alone, or all three.
            EXPECT_EQ(renderer->WorldBounds().center, Vector3(12, 0, 0));
            EXPECT_EQ(renderer->OwnMaterial().color,
                      (unlocked ? engine::Color{255, 255, 255, 0} : engine::Color::White()));
            // The masks are found by name at the next row, so the ones from this row have to be
            // gone by then.
            engine::DestroyImmediate(mask);
        }
        engine::DestroyImmediate(town);
    }
    EXPECT_THAT(game.ErrorOf("host:CombineMesh(Engine.SceneObject('Bare'), {}, {})"), testing::HasSubstr("mask"));
}

TEST_F(RenderOperations, HeroColoursAndParticleLayersReachTheRenderersBelow) {
    const auto renderers = game.Spawn(R"({"name": "Hero", "children": [
        {"components": [{"type": "SkinnedMeshRenderer"}, {"type": "ParticleRenderer"}]},
        {"active": false, "components": [{"type": "ParticleRenderer"}]}]})")
                               ->GetComponentsInChildren<engine::Renderer>(true);
    game.Run(R"(
        Find("Hero"):GetComponentInChildren(Engine.Renderer).propertyBlock:SetFloat("_Glow", 2)
        host:SetAIHeroColor(Find("Hero"), {Engine.Color(1, 0, 0, 1), Engine.Color(0, 0, 1, 1)})
        host:SetAIHeroColor(nil, {})
        host:SetParticleRendererLayer(Find("Hero").transform, "Top")
        host:SetParticleRendererLayer(nil, "Top"))");

    // Names count from zero while the Lua list counts from one, so _ChangeColor1 gets the second
    // colour, blue. The _Glow value set earlier must survive, which means the block is added to
    // and not replaced.
    EXPECT_EQ(renderers[0]->propertyBlock.FindColor("_ChangeColor1"), test::kBlue.ToColor());
    EXPECT_EQ(renderers[0]->propertyBlock.FindFloat("_Glow"), 2);
    // Index 0 is the skinned renderer, 1 the active particle renderer and 2 the inactive one. Only
    // the active particle renderer changes its layer.
    for (const int i : {0, 1, 2}) EXPECT_EQ(renderers[i]->SortingLayerName(), i == 1 ? "Top" : "Default");
    // An unknown name gives 0, the same number as Default, so the result alone can't tell the two
    // apart.
    EXPECT_EQ(game.Run("return host:GetLayerIDByName('Top'), host:GetLayerIDByName('Nowhere')"), "2, 0");
}

TEST_F(RenderOperations, CentresComeFromTheBoundsOfTheRenderers) {
    const Handle<SceneObject> group =
        game.Spawn(R"({"name": "Group", "children": [)" + Cube("a", "[1, 2, 0]") + "," + Cube("b", "[3, 4, 0]") + "]}");
    game.Run("function Centre(name) local c = ScriptHost.Util.GetobjCenter(Find(name)) return c.x, c.y end");
    // The figures fit a sum of the renderers' centres with y negated, not a mean: 1 + 3 = 4 and
    // -(2 + 4) = -6.
    EXPECT_EQ(game.Run("return Centre('Group')"), "4, -6");
    EXPECT_EQ(game.Run("return Centre('a')"), "1, -2");

    group->GetTransform().SetPosition({10, 0, 0});
    game.Run("Find('Group'):FindBoundsCenter() Engine.SceneObject('Bare'):FindBoundsCenter()");
    // The cubes are now at (11, 2, 0) and (13, 4, 0), so the parent moves to their middle while
    // the children keep their world positions. An object without renderers stays where it is.
    EXPECT_EQ(group->GetTransform().Position(), Vector3(12, 3, 0));
    EXPECT_EQ(group->GetTransform().Child(0).Position(), Vector3(11, 2, 0));
    EXPECT_EQ(SceneObject::Find("Bare")->GetTransform().Position(), Vector3());
}

TEST_F(RenderOperations, ScriptsSetTheLightmapsAndAimACamera) {
    // A plain Lua table is assigned to entries and must arrive as an engine list. The entry has no
    // direction texture, which has to read as an empty handle.
    game.Run(R"(
        local entry = Engine.Lightmaps.Entry()
        entry.color = Engine.RenderTexture(4, 4)
        Engine.Lightmaps.entries = { entry }
        Engine.Lightmaps.mode = Engine.Lightmaps.Mode.NonDirectional
        local look = Engine.SceneObject("Eye"):AddComponent(Engine.FreeLookCamera)
        look.target, look.degreesPerPixel = Engine.SceneObject("Ore").transform, 2)");

    const engine::Lightmaps& lightmaps = engine::Lightmaps::Instance();
    ASSERT_EQ(lightmaps.entries.size(), 1u);
    EXPECT_EQ(lightmaps.entries[0].color->Width(), 4);
    EXPECT_FALSE(lightmaps.entries[0].direction);
    EXPECT_EQ(lightmaps.mode, engine::Lightmaps::Mode::NonDirectional);
    EXPECT_EQ(game.Run("local look = Find('Eye'):GetComponent(Engine.FreeLookCamera) "
                       "return look.target.name, look.degreesPerPixel, Engine.Lightmaps.entries.Count"),
              "Ore, 2, 1");
}

TEST_F(RenderOperations, TheClipboardWorksWithNoWindow) {
    EXPECT_EQ(game.Run("host:SetSystemCopyBuffer('矿 ore') return host:GetSystemCopyBuffer()"), "矿 ore");
}

}  // namespace
}  // namespace adit::api
