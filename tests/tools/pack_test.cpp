/*
 * Tests the content packer in two ways: by calling Packer in the test's own process, and by
 * running the program adit-pack and reading its exit status and output. Each test writes a small
 * source tree into a temporary folder, packs or publishes it, and checks the manifest, the files
 * on disk or the message. Writing a source only adds or overwrites files, so a test that needs a
 * fresh source deletes the folder first, while a test of successive versions passes just what
 * changes. The statuses expected of the program are 0 for success, 1 for content or a publish that
 * it refuses, and 2 for a wrong command line.
 */
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "assets/utilities.h"
#include "base/file.h"
#include "base/json.h"
#include "pack/packer.h"
#include "support/packing.h"
#include "support/pictures.h"
#include "support/process.h"

namespace adit::pack {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so no source, package or changed packer setting
// carries over to the next one.
class Packing : public testing::Test {
protected:
    // The keys are paths relative to the source folder. Files from earlier calls stay, so a second
    // call with one changed script leaves the rest of the source as it was, and an empty list
    // changes nothing.
    void Write(const test::Sources& sources) {
        for (const auto& [path, bytes] : sources) m_Folder.Write("source/" + path, bytes);
    }

    // Has to be declared before the two members below: members are initialised in the order of
    // their declaration, and both take their paths from this folder.
    test::TempFolder m_Folder;
    // The version given here takes the place of a version.txt in the source. Tests change
    // `version` on this object to pack another one, or empty it to have the file read.
    Packer m_Packer{m_Folder / "source", "1.0.0", test::TestEngine::kScriptKey, test::TestEngine::kBundleSalt};
    const fs::path m_Package = m_Folder / "package";
};

// Mixed-case sources must come out in lower case throughout, both as bundle paths and as asset
// paths. Gem.atlas.json and Gem.png share a stem, yet only the atlas gets the name "Gem";
// Unnamed.txt and Cart.template.json are packed without a name.
TEST_F(Packing, FoldersBecomeBundlesAndFilesGetNames) {
    Write({
        {"bundles/UI/Icons/Gem.atlas.json", "{}"},
        {"bundles/UI/Icons/Gem.png", ""},
        {"bundles/UI/Icons/.hidden", ""},
        {"bundles/UI/Shop/bundle.json",
         R"({"dependencies": ["bundles/UI/Icons"], "addressables": {"Buy": "a/B.txt"}})"},
        {"bundles/UI/Shop/a/B.txt", ""},
        {"bundles/UI/Shop/Unnamed.txt", ""},
        {"bundles/mine/Mine.scene.json", "{}"},
        {"bundles/mine/Cart.template.json", "{}"},
    });
    const assets::AssetCacheManifest manifest = m_Packer.WritePackage(m_Package);

    std::vector<std::string> bundles;
    // Flattens each bundle to one string, so that a single matcher checks path, dependency and
    // order together. The first dependency is enough, because no source here names more than one.
    for (const assets::BundleManifest& bundle : manifest.BundleManifests) {
        bundles.push_back(bundle.Path + (bundle.Dependencies.empty() ? "" : " needs " + bundle.Dependencies[0]));
        EXPECT_EQ(bundle.Length, fs::file_size(m_Package / "StreamingAssets/cache" / bundle.Path));
    }
    // ElementsAre also checks the order: the two script bundles come first and the preloading
    // bundle last, although the source has a folder for none of the three. The dependency is
    // written as "bundles/UI/Icons" in bundle.json and must be found in lower case.
    EXPECT_THAT(bundles, ElementsAre("bundles/lua/code.zip", "bundles/lua/config.main.zip", "bundles/ui/icons.zip",
                                     "bundles/ui/shop.zip needs bundles/ui/icons", "bundles/mine.zip",
                                     "bundles/ui/atlas/preloading/preloading.zip"));
    // "Buy" comes from the addressables of bundle.json, whose paths are relative to the bundle's
    // folder: "a/B.txt" in bundles/UI/Shop becomes "assets/ui/shop/a/b.txt". "Gem" and "Mine" are
    // derived from the file names.
    const std::vector<assets::AddressableManifest> names{
        {"Gem", "assets/ui/icons/gem.atlas.json", "bundles/ui/icons"},
        {"Buy", "assets/ui/shop/a/b.txt", "bundles/ui/shop"},
        {"Mine", "assets/mine/mine.scene.json", "bundles/mine"},
    };
    EXPECT_EQ(manifest.AddressableManifests, names);
}

// Between the two packs a script, a file's time, a file's permissions and the version change. Only
// the script is content, so only its bundle may differ; otherwise a new version would make bundles
// look changed that are not.
TEST_F(Packing, OnlyABundleWhoseContentChangedGetsAnotherHash) {
    Write({{"scripts/Game.lua", "return 1"}, {"bundles/a/a.txt", "a"}, {"config/Translate.json", R"([{"id": "x"}])"}});
    const auto before = m_Packer.WritePackage(m_Package).BundleManifests;

    Write({{"scripts/Game.lua", "return 2"}});
    const fs::path touched = m_Packer.source / "bundles/a/a.txt";
    // The time moves by 1000 hours, far more than the coarse time stamps of a ZIP entry could
    // hide, so a packer that stored the file's own time would be caught.
    fs::last_write_time(touched, fs::last_write_time(touched) - std::chrono::hours(1000));
    fs::permissions(touched, fs::perms::owner_all);
    m_Packer.version = "1.0.1";
    const auto after = m_Packer.WriteServerTree(m_Folder / "tree").BundleManifests;

    // Compares two truth values: for "bundles/lua/code" the right side is false, so its entries
    // must differ, and for every other bundle they must be equal. Pairing by index relies on both
    // manifests having the same order, and at() throws if the second is shorter.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i] == after.at(i), before[i].Name != "bundles/lua/code") << before[i].Name;
    const fs::path platform = m_Folder / "tree/1.21.0/Android";
    EXPECT_EQ(base::ReadFile(platform / "version"), "1.0.1");
    // The file name is spelled out instead of being asked of the code under test, so a change in
    // how it is derived fails here.
    EXPECT_TRUE(fs::exists(platform / "cache/3accddf64b1dd03abeb9b0b3e5a7ba44.abb"));
}

TEST_F(Packing, APackageIsReplacedWholeAndNoOtherFolderIsTouched) {
    Write({{"scenes/Old.scene.json", "{}"}, {"bundles/old/a.txt", ""}, {"settings.json", "{}"}});
    m_Packer.WritePackage(m_Package);
    // After the rename and the removal, a packer that merely wrote over the old package would
    // leave Old.scene.json and old.zip behind. The settings did not change and must still be
    // there.
    fs::rename(m_Packer.source / "scenes/Old.scene.json", m_Packer.source / "scenes/New.scene.json");
    fs::remove_all(m_Packer.source / "bundles");
    m_Packer.WritePackage(m_Package);
    for (const char* gone : {"scenes/Old.scene.json", "StreamingAssets/cache/bundles/old.zip"})
        EXPECT_FALSE(fs::exists(m_Package / gone)) << gone;
    for (const char* there : {"scenes/New.scene.json", "settings.json"}) EXPECT_TRUE(fs::exists(m_Package / there));

    // This folder has a "scenes" subfolder, as a package does, but no package was written there.
    // Since replacing a package deletes what was in it, the packer must refuse such a target and
    // leave the file alone.
    const fs::path precious = m_Folder.Write("home/scenes/precious", "");
    EXPECT_THROW(m_Packer.WritePackage(m_Folder / "home"), base::Error);
    EXPECT_TRUE(fs::exists(precious));
}

TEST_F(Packing, ABadSourceStopsItWithTheFilesNameBeforeAnythingIsWritten) {
    // The doubled braces are fmt's escape for single ones: needs("bundles/b") gives
    // {"dependencies": ["bundles/b"]}.
    const auto needs = [](const char* name) { return fmt::format(R"({{"dependencies": ["{}"]}})", name); };
    const std::pair<test::Sources, const char*> cases[] = {
        {{{"scripts/a/Bad.lua", "\nif"}}, "scripts/a/Bad.lua:2:"},
        {{{"config/vn/Bad.lua", "\x1BLJ"}}, "config/vn/Bad.lua: "},
        {{{"scripts/A.lua", ""}, {"scripts/a.lua", ""}}, "scripts/a.lua: it would have the same name"},
        {{{"bundles/a/bundle.json", needs("bundles/b")}}, "a/bundle.json: unknown dependency \"bundles/b\""},
        {{{"bundles/a/bundle.json", needs("bundles/b")}, {"bundles/b/bundle.json", needs("bundles/a")}},
         "b/bundle.json: dependency cycle bundles/a -> bundles/b -> bundles/a"},
        {{{"bundles/a/bundle.json", R"({"needs": []})"}},
         "a/bundle.json: needs: unknown member; the members are dependencies, addressables"},
        {{{"bundles/a/bundle.json", R"({"addressables": {"X": "x.txt"}})"}}, "a/bundle.json: addressables.X: "},
        {{{"bundles/a/X.txt", ""}, {"bundles/b/x.wav", ""}}, "b/x.wav: the name \"x\" is taken by "},
        {{{"bundles/a/X.template.json", "{"}}, "X.template.json: malformed JSON"},
        {{{"bundles/lua/code/x.txt", ""}}, "lua/code: there is another bundle named"},
        {{{"config/Prices.json", "[]"}}, "Prices.json: unknown table"},
        {{{"config/Translate.json", R"([{"id": "a", "transFr": ""}])"}},
         "Translate.json: [0].transFr: the table has no such field; its fields are desc, id, position, transDe, "
         "transEn"},
        {{{"config/Translate.json", R"([{"id": "a"}, {"id": "a"}])"}}, "Translate.json: [1].id: "},
        {{{"config/SkillBase.json", R"([{"id": 1, "priority": 128}])"}}, "SkillBase.json: [0].priority: "},
    };
    for (const auto& [sources, message] : cases) {
        // Without this the mistakes of earlier cases would stay in the source, and the packer
        // might report one of those instead.
        fs::remove_all(m_Packer.source);
        Write(sources);
        EXPECT_THAT(test::FailureOf([&] { m_Packer.WritePackage(m_Package); }), HasSubstr(message));
        // No case may succeed even once, because nothing deletes the package between cases and it
        // would then be found here each time after.
        EXPECT_FALSE(fs::exists(m_Package));
    }

    // Without a version of its own it takes the source's.
    fs::remove_all(m_Packer.source);
    // An empty version makes the packer read version.txt, which is the only file in the source
    // from here on.
    m_Packer.version = "";
    // The line end is dropped before the check, so "1.x\n" is quoted as "1.x" in the message. An
    // empty file is refused like a malformed one.
    for (const auto& [text, message] : {std::pair("1.x\n", "version.txt: \"1.x\" is no content version"),
                                        std::pair("", "version.txt: \"\" is no content version")}) {
        Write({{"version.txt", text}});
        EXPECT_THAT(test::FailureOf([&] { m_Packer.WritePackage(m_Package); }), HasSubstr(message));
        EXPECT_FALSE(fs::exists(m_Package));
    }
    // The line end must reach neither the manifest nor the published version file, which are both
    // compared with the bare "1.0.2".
    Write({{"version.txt", "1.0.2\n"}});
    EXPECT_EQ(m_Packer.WriteServerTree(m_Folder / "tree").Version.Value, "1.0.2");
    EXPECT_EQ(base::ReadFile(m_Folder / "tree/1.21.0/Android/version"), "1.0.2");
}

TEST_F(Packing, TheProgramReadsEveryTemplateAndSceneAsTheGameWouldAndNamesWhatIsWrongBesideWhatIsAllowed) {
    // Starts each run from a source that holds only valid settings and a version. The case's files
    // are written last, so a case that brings its own settings.json replaces the valid one.
    const auto pack = [&](const test::Sources& sources) {
        fs::remove_all(m_Packer.source);
        Write({{"settings.json", fmt::format(R"({{"selectServerUrl": "http://a/gameArea?version=",
                    "updateUrl": "http://a/", "scriptKey": "{}", "bundleSalt": "{}", "layers": "Cave"}})",
                                             test::TestEngine::kScriptKey, test::TestEngine::kBundleSalt)},
               {"version.txt", "1.0.0"}});
        Write(sources);
        return test::Process({test::ProgramPath("adit-pack"), "package", m_Packer.source, m_Package, "-q"});
    };

    // Of the host's own types, with a layer of the settings and the assets of a bundle that it needs through another,
    // of one that the launch holds, and of the built-in resources.
    const std::string green = engine::Bitmap(1, 1, test::kGreen).ToPng();
    test::Process good = pack({
        {"bundles/art/Gem.png", green},
        {"bundles/ui/atlas/preloading/preloading/Dot.png", green},
        {"resources/Plain.png", green},
        {"bundles/common/bundle.json", R"({"dependencies": ["bundles/art"]})"},
        {"bundles/shop/bundle.json", R"({"dependencies": ["bundles/common"]})"},
        {"bundles/shop/Shop_uipkg.template.json", R"({"layer": "Cave", "components": [{"type": "UIRect"},
            {"type": "UIPropertyData", "rootE": "UI", "floor": 1}, {"type": "Image", "sprite": "assets/art/gem.png"}],
            "children": [{"components": [{"type": "Image", "sprite": "assets/ui/atlas/preloading/preloading/dot.png"}]},
                         {"components": [{"type": "Image", "sprite": "Plain.png"}]}]})"},
        {"bundles/mine/Mine.scene.json", R"({"objects": [{"components": [{"type": "PanelRoot", "m_TypeE": "UI"}]}]})"},
    });
    EXPECT_EQ(good.Wait(), 0) << good.Output();
    // The good run has left a package, which would make every check below that none was written
    // fail.
    fs::remove_all(m_Package);

    // Wraps one component in a template, so its place in the messages is always components[0].
    const auto shop = [](const char* component) {
        return test::Sources{
            {"bundles/ui/Shop_uipkg.template.json", fmt::format(R"({{"components": [{}]}})", component)}};
    };
    const std::pair<test::Sources, std::string> cases[] = {
        {shop(R"({"type": "UIRect", "sise": [1, 1]})"),
         "bundles/ui/Shop_uipkg.template.json: components[0].sise: unknown field; the fields here are anchor, "
         "anchorMin, anchorMax, pivot, position, size, type, enabled"},
        {{{"bundles/ui/Shop_uipkg.template.json", R"({"positon": [0, 1, 0]})"}},
         "positon: unknown field; the fields here are name, tag, active, position, rotation, scale, layer, components, "
         "children"},
        {shop(R"({"type": "UIRect", "anchor": "Middle"})"),
         "components[0].anchor: unknown anchor \"Middle\"; the anchors are TopLeft, Top, TopRight, Left, Center, "
         "Right, "
         "BottomLeft, Bottom, BottomRight, Stretch, StretchTop, StretchBottom, StretchLeft, StretchRight, "
         "StretchAcross, StretchDown"},
        {shop(R"({"type": "Image", "color": "pink"})"),
         "components[0].color: expected a colour: [r, g, b, a] with 1 for full, \"#rgb\", \"#rgba\", \"#rrggbb\", "
         "\"#rrggbbaa\", or one of the names aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, "
         "lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow"},
        {shop(R"({"type": "Image", "color": 1})"), "components[0].color: expected a colour: [r, g, b, a] with 1"},
        {shop(R"({"type": "Image", "color": [1, 1, 1]})"), "components[0].color: expected 4 numbers"},
        {shop(R"({"type": "UIPropertyData", "rootE": "Top"})"),
         "components[0].rootE: unknown value \"Top\"; the values are None, UI, Movie, BackgroundUI"},
        {shop(R"({"type": "Image", "sprite": "assets/x.png"})"),
         "Shop_uipkg.template.json: components[0].sprite: there is no asset \"assets/x.png\""},
        {{{"bundles/ui/Gem.png", engine::Bitmap(1, 1, test::kGreen).ToPng()},
          {"bundles/ui/Shop_uipkg.template.json",
           R"({"children": [{"name": "Hero", "components": [{"type": "Image", "sprite": "assets/ui/gen.png"}]}]})"}},
         "Shop_uipkg.template.json: children[0](\"Hero\").components[0].sprite: there is no asset "
         "\"assets/ui/gen.png\"; the nearest is \"assets/ui/gem.png\""},
        {{{"bundles/art/Gem.png", engine::Bitmap(1, 1, test::kGreen).ToPng()},
          {"bundles/ui/Shop_uipkg.template.json",
           R"({"components": [{"type": "Image", "sprite": "assets/art/gem.png"}]})"}},
         "bundles/ui/Shop_uipkg.template.json: components[0].sprite: \"assets/art/gem.png\" is in the bundle "
         "\"bundles/art\", which \"bundles/ui\" does not name as a dependency: add it to \"dependencies\" in " +
             (m_Packer.source / "bundles/ui/bundle.json").string()},
        {{{"bundles/mine/Mine.scene.json", R"({"objects": [{"components": [{"type": "Bat"}]}]})"}},
         "bundles/mine/Mine.scene.json: objects[0].components[0].type: unknown component \"Bat\"; "
         "docs/content-reference.md lists the types"},
        {{{"scenes/Main.scene.json", R"({"objects": [{"layer": "Attic"}]})"}},
         "scenes/Main.scene.json: objects[0].layer: unknown layer \"Attic\"; the layers are Default, TransparentFX, "
         "UI, Cave, or their numbers from 0 to 31"},
        {{{"scripts/Services/Shop.lua", "return {}"},
          {"scripts/Game.lua",
           "-- require 'Gone'\nlocal a = \"require 'Gone'\" --[[ require 'Gone' ]]\n"
           "require('pb') require 'cjson.safe' require \"string\" require 'Services.Shop'\n"
           "require 'Sevices.Shop'"}},
         "scripts/Game.lua:4: no bundle holds the module \"Sevices.Shop\" that it requires; the nearest is "
         "\"services.shop\""},
        {{{"settings.json", R"({"screenWidht": 100})"}},
         "source/settings.json: no setting is called \"screenWidht\"; the nearest is \"screenWidth\""},
    };
    for (const auto& [sources, message] : cases) {
        test::Process bad = pack(sources);
        EXPECT_EQ(bad.Wait(), 1);
        // ElementsAre with a single matcher demands exactly one line of output, so a mistake must
        // be reported once and nothing that is allowed may be reported beside it.
        EXPECT_THAT(base::Split(base::Trim(bad.Output()), '\n'), ElementsAre(HasSubstr(message)));
        EXPECT_FALSE(fs::exists(m_Package));
    }
}

// Players who installed a version keep it, so a version that changed would be two games under one number.
TEST_F(Packing, APublishedVersionIsWrittenAgainOnlyWithTheSameBytes) {
    // The first Wait rules out status 2, a wrong command line, which would otherwise pass for a
    // refusal. It also ends the program before the pair is built, where the order in which Wait
    // and Output are evaluated is not fixed.
    const auto publish = [&](const test::Sources& sources) {
        Write(sources);
        test::Process program({test::ProgramPath("adit-pack"), "server", m_Packer.source, m_Folder / "tree", "-q"});
        EXPECT_NE(program.Wait(), 2);
        return std::pair(program.Wait(), program.Output());
    };
    const fs::path cache = m_Folder / "tree/1.21.0/Android/cache";
    // Written once, outside `publish`, since the source is never cleared in this test and each
    // publish adds to it.
    Write({{"settings.json", fmt::format(R"({{"selectServerUrl": "http://a/gameArea?version=",
                "updateUrl": "http://a/", "scriptKey": "{}", "bundleSalt": "{}"}})",
                                         test::TestEngine::kScriptKey, test::TestEngine::kBundleSalt)}});
    EXPECT_EQ(publish({{"version.txt", "1.0.1"}, {"scripts/Game.lua", "return 1"}, {"bundles/a/a.txt", "a"}}).first, 0);
    const std::string manifest = base::ReadFile(cache / assets::Utilities::ManifestFileName("1.0.1"));
    const std::string code = base::ReadFile(cache / "bundles/lua/code.zip");

    // Nothing has changed in the source, so publishing 1.0.1 again succeeds and, with -q, prints
    // nothing.
    EXPECT_EQ(publish({}), std::pair(0, std::string()));

    // version.txt still says 1.0.1 while one bundle has changed and another is new. The message
    // must name these two and leave out bundles/a, whose bytes are the same.
    const auto [status, output] = publish({{"scripts/Game.lua", "return 2"}, {"bundles/b/b.txt", "b"}});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, fmt::format("adit-pack: {}: version 1.0.1 is published there with other bytes, in "
                                  "bundles/lua/code, bundles/b; a published version never changes: raise {}\n",
                                  (m_Folder / "tree").string(), (m_Packer.source / "version.txt").string()));
    // A refused publish must not have begun to replace anything: the old manifest and scripts are
    // compared byte for byte, and the new bundle must not have appeared.
    EXPECT_EQ(base::ReadFile(cache / assets::Utilities::ManifestFileName("1.0.1")), manifest);
    EXPECT_EQ(base::ReadFile(cache / "bundles/lua/code.zip"), code);
    EXPECT_FALSE(fs::exists(cache / "bundles/b.zip"));
    EXPECT_FALSE(fs::exists(m_Folder / "tree/.publishing"));

    // Raising the version is enough. The changed script and the added bundle are still in the
    // source and now go out as 1.0.2.
    EXPECT_EQ(publish({{"version.txt", "1.0.2"}}).first, 0);
    EXPECT_EQ(base::ReadFile(cache.parent_path() / "version"), "1.0.2");
}

// Until the version text changes, the tree serves the live version whole, also when a publish fails on the way.
TEST_F(Packing, APublishThatFailsLeavesTheLiveVersionAsItWas) {
    const fs::path tree = m_Folder / "tree";
    const fs::path platform = tree / "1.21.0/Android";
    // With `bash -c`, the first word after the script is $0, here the limit, and "$@" is the
    // program with its arguments. The signal XFSZ would kill a process that writes past the limit;
    // ignoring it carries over through exec, so the write fails with an error instead and the
    // program can report it and clean up.
    const auto publish = [&](const test::Sources& sources, const std::string& fileSizeLimit) {
        Write(sources);
        test::Process program({"bash", "-c", R"(trap '' XFSZ; exec prlimit --fsize="$0" "$@")", fileSizeLimit,
                               test::ProgramPath("adit-pack"), "server", m_Packer.source, tree, "-q"});
        // Taken in a statement of its own, because the order in which the pair's arguments are
        // evaluated is not fixed and the output is complete only after the program has ended.
        const int status = program.Wait();
        return std::pair(status, program.Output());
    };
    Write({{"settings.json", fmt::format(R"({{"selectServerUrl": "http://a/gameArea?version=",
                "updateUrl": "http://a/", "scriptKey": "{}", "bundleSalt": "{}"}})",
                                         test::TestEngine::kScriptKey, test::TestEngine::kBundleSalt)}});
    EXPECT_EQ(publish({{"version.txt", "1.0.1"}, {"scripts/Game.lua", "return 1"}}, "unlimited").first, 0);
    const std::string code = base::ReadFile(platform / "cache/bundles/lua/code.zip");

    // The scripts' bundle, first of all, is written; the next one cannot be, as on a full disk.
    std::mt19937 random(7);
    // Random bytes do not compress, so the bundle of 200,000 of them stays above the limit of
    // 100,000 bytes, while the small bundle of scripts fits below it. The fixed seed gives the
    // same bytes in every run.
    std::string noise(200'000, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const auto [status, output] = publish(
        {{"version.txt", "1.0.2"}, {"scripts/Game.lua", "return 2"}, {"bundles/zz/big.bytes", noise}}, "100000");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("bundles/zz.zip"));
    // The version text names the live version, so it has to stay at 1.0.1. The live scripts must
    // be the old ones too, although the new bundle was written before the failure: it may not be
    // written straight over the live file.
    EXPECT_EQ(base::ReadFile(platform / "version"), "1.0.1");
    EXPECT_EQ(base::ReadFile(platform / "cache/bundles/lua/code.zip"), code);
    EXPECT_FALSE(fs::exists(platform / "cache/bundles/zz.zip"));
    EXPECT_FALSE(fs::exists(platform / "cache" / assets::Utilities::ManifestFileName("1.0.2")));
    EXPECT_FALSE(fs::exists(tree / ".publishing"));

    // The source still holds 1.0.2. The same publish succeeds without the limit, so the failed
    // attempt has left nothing that counts as 1.0.2 already published with other bytes.
    EXPECT_EQ(publish({}, "unlimited").first, 0);
    EXPECT_EQ(base::ReadFile(platform / "version"), "1.0.2");
    EXPECT_NE(base::ReadFile(platform / "cache/bundles/lua/code.zip"), code);
}

// Each game its own keys, drawn at random; the rest of the file as it was.
TEST_F(Packing, KeysGiveTheSourceItsOwnScriptKeyAndBundleSalt) {
    // The file has a scriptKey to be replaced but no bundleSalt, so both replacing and adding are
    // covered.
    const fs::path file = m_Folder.Write("source/settings.json", R"({"updateUrl": "http://a/", "scriptKey": "x",
        "productName": "Mine", "screenWidth": 100})");
    std::set<std::string> keys;
    // The second run works on the file that the first has written, so keys that are already there
    // must be drawn anew as well.
    for (int run = 0; run < 2; ++run) {
        test::Process program({test::ProgramPath("adit-pack"), "keys", m_Packer.source});
        EXPECT_EQ(program.Wait(), 0);
        EXPECT_EQ(program.Output(), file.string() + " has a scriptKey and a bundleSalt of its own\n");
        const base::JsonValue settings = base::JsonValue::Parse(base::ReadFile(file), "settings");
        std::vector<std::string> names;
        for (const auto& [name, value] : settings.Members()) names.push_back(name);
        // The scriptKey keeps its place and the bundleSalt is added at the end, where the second
        // run must leave it.
        EXPECT_THAT(names, ElementsAre("updateUrl", "scriptKey", "productName", "screenWidth", "bundleSalt"));
        EXPECT_EQ(settings["screenWidth"].Int(), 100);
        // MatchesRegex has to match the whole text, so the lengths are exact: 16 characters here
        // and 6 below.
        EXPECT_THAT(settings["scriptKey"].Text(), testing::MatchesRegex("[-_A-Za-z0-9]{16}"));
        EXPECT_THAT(settings["bundleSalt"].Text(), testing::MatchesRegex("[-_A-Za-z0-9]{6}"));
        // The joined text differs between the runs as soon as either key does, and the set then
        // holds two entries.
        keys.insert(settings["scriptKey"].Text() + settings["bundleSalt"].Text());
    }
    EXPECT_EQ(keys.size(), 2u);

    // "keys" is given a folder too many and "package" one too few. Both are mistakes in the
    // command line, hence status 2 and not 1.
    for (const std::vector<std::string>& mistake : {std::vector<std::string>{"keys", m_Packer.source, "out"},
                                                    std::vector<std::string>{"package", m_Packer.source}}) {
        std::vector<std::string> command{test::ProgramPath("adit-pack")};
        command.insert(command.end(), mistake.begin(), mistake.end());
        EXPECT_EQ(test::Process(command).Wait(), 2) << mistake[0];
    }
}

}  // namespace
}  // namespace adit::pack
