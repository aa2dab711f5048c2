/*
 * Starts the built program as a child process with chosen options, settings and environment, and
 * judges it by its exit status, its output and the files it leaves. Most tests take a working
 * command line from an UpdateRig, whose second word is the package folder, and append options to
 * it or rewrite files of that package before the start. Runs that get as far as the game are ended
 * by a frame limit, by a script that quits or by a signal.
 */
#include "app/command_line.h"

#include <csignal>

#include <gmock/gmock.h>

#include "base/file.h"
#include "base/json.h"
#include "engine/render/bitmap.h"
#include "engine/render/painter.h"
#include "support/process.h"
#include "support/sounds.h"
#include "support/test_game.h"
#include "support/update_rig.h"

// These run the real program.
namespace adit::app {
namespace {

using test::Process;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Words = std::vector<std::string>;

// Takes the command by value, so the caller's words stay as they are and calls can be nested.
// With({"env", "A=1"}, rig.Command()) puts the environment in front of the program, and a second
// With around it adds options at the end.
Words With(Words command, const Words& options) {
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

TEST(CommandLine, AMistakeInTheOptionsIsStatusTwo) {
    // The folder p need not exist. A missing package would end with kCannotStart, so kUsage here
    // also shows that the options are judged before the package is looked for.
    const Words program{test::ProgramPath("adit")};
    for (const Words& options :
         {Words{}, Words{"p", "--nope"}, Words{"p", "--set", "=1"}, Words{"p", "--max-frames", "0"},
          Words{"p", "--editor", "--development"}, Words{"p", "--data", ""}, Words{"p", "--screenshot", "last.jpg"},
          Words{"p", "--screenshot", "shots/"}})
        EXPECT_EQ(Process(With(program, options)).Wait(), kUsage) << testing::PrintToString(options);
    // Help that was asked for is no mistake, so it ends like a normal quit.
    EXPECT_EQ(Process(With(program, {"--help"})).Wait(), kQuit);
}

TEST(CommandLine, ASetOfNoSettingIsStatusTwoAndNamesTheNearestOne) {
    // Two of the keys differ from a setting only in case, and the third lacks its last letter.
    const std::pair<std::string, std::string> mistakes[] = {
        {"updateURL", "updateUrl"},
        {"fontfile", "fontFile"},
        {"accountLoginOutcom", "accountLoginOutcome"},
    };
    for (const auto& [key, nearest] : mistakes) {
        Process adit({test::ProgramPath("adit"), "p", "--set", key + "=1"});
        EXPECT_EQ(adit.Wait(), kUsage) << key;
        // The quotes matter: accountLoginOutcom is the beginning of accountLoginOutcome, so
        // without them the suggestion alone would satisfy both matchers.
        EXPECT_THAT(adit.Output(), AllOf(HasSubstr('"' + key + '"'), HasSubstr('"' + nearest + '"')));
    }

    // Settings of the device and of the host alike.
    const test::UpdateRig rig;
    Process known(With(rig.Command(), {"--set", "deviceSeed=7", "--set", "storePageUrl=x", "--max-frames", "1"}));
    // Reaching the frame limit shows that both keys were accepted, since an unknown one would have
    // ended the run with kUsage.
    EXPECT_EQ(known.Wait(), kMaxFramesReached) << known.Output();
}

TEST(CommandLine, APainterWidthThatTheProcessorLacksIsStatusTwoAndTheLogNamesTheOneInUse) {
    const test::UpdateRig rig;
    // A width of the other kind of processor.
    const std::vector<engine::PainterWidth> widths = engine::PainterWidths();
    // Where the list of usable widths has no Neon, Neon is the name to be refused; where it has
    // Neon, Avx2 is. So the test has a real but unusable name on either kind of processor.
    const std::string lacking(
        engine::NameOf(std::find(widths.begin(), widths.end(), engine::PainterWidth::Neon) == widths.end()
                           ? engine::PainterWidth::Neon
                           : engine::PainterWidth::Avx2));
    // A name that means nothing and a known width that this processor lacks are refused alike. The
    // output must also mention scalar, which the run after the loop shows to be accepted.
    for (const std::string& width : {std::string("wide"), lacking}) {
        Process adit(With({"env", "ADIT_PAINTER_WIDTH=" + width}, rig.Command()));
        EXPECT_EQ(adit.Wait(), kUsage) << width;
        EXPECT_THAT(adit.Output(), AllOf(HasSubstr("ADIT_PAINTER_WIDTH is " + width), HasSubstr("scalar")));
    }
    Process scalar(With(With({"env", "ADIT_PAINTER_WIDTH=scalar"}, rig.Command()), {"--max-frames", "1"}));
    EXPECT_EQ(scalar.Wait(), kMaxFramesReached) << scalar.Output();
    EXPECT_THAT(scalar.Output(), HasSubstr("painting in registers of the width scalar"));
}

TEST(CommandLine, WhatKeepsTheGameFromStartingIsOneLineThatNamesIt) {
    const test::UpdateRig rig;
    const std::filesystem::path package = rig.Command()[1];
    // Matching the split output against a list of one element demands exactly one line, with the
    // file and the reason both in it. A second line of any kind fails the test.
    const auto expectRefused = [&](const Words& options, const std::string& file, const std::string& what) {
        Process adit(With(rig.Command(), options));
        EXPECT_EQ(adit.Wait(), kCannotStart) << what;
        EXPECT_THAT(base::Split(base::Trim(adit.Output()), '\n'),
                    testing::ElementsAre(AllOf(HasSubstr(file), HasSubstr(what))));
    };

    // With these three variables unset, a desktop session or a driver chosen by the machine that
    // runs the test cannot supply a window after all.
    Words windowed = With({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"}, rig.Command());
    std::erase(windowed, "--headless");
    Process noDisplay(windowed);
    EXPECT_EQ(noDisplay.Wait(), kCannotStart);
    EXPECT_THAT(noDisplay.Output(),
                AllOf(HasSubstr("cannot open a window"), HasSubstr("; --headless runs without one")));

    // The damage adds up. Main still lacks its AppMain when LaunchScene goes missing, and both
    // faults remain when Cave gets a component of an unknown type. As one line is expected each
    // time, each new fault has to be one that the program reports ahead of the older ones.
    base::WriteFileAtomically(package / "scenes/Main.scene.json", R"({"objects": []})");
    expectRefused({}, "Main.scene.json", "AppMain");
    remove(package / "scenes/LaunchScene.scene.json");
    expectRefused({}, "LaunchScene.scene.json", "missing");
    base::WriteFileAtomically(package / "scenes/Cave.scene.json",
                              R"({"objects": [{"components": [{"type": "Bat"}]}]})");
    expectRefused({}, "Cave.scene.json", "Bat");
    remove_all(package);
    expectRefused({}, package, "no such package");
}

// As on the command line, and said in one line that names the file.
TEST(CommandLine, AMistakeInTheSettingsFileIsStatusTwo) {
    const test::UpdateRig rig;
    const std::filesystem::path file = std::filesystem::path(rig.Command()[1]) / "settings.json";
    // The good text is kept in memory and each round starts from it, so the mistakes do not pile
    // up in the file.
    const std::string settingsJson = base::ReadFile(file);
    const std::pair<std::string, std::string> mistakes[] = {
        {R"("screenWidht": 100)", R"(no setting is called "screenWidht"; the nearest is "screenWidth")"},
        {R"("scriptKey": "short")", R"("scriptKey" must have 16 characters)"},
        {R"("screenWidth": 0)", R"("screenWidth" is too small: it must lie between 1 and 8192)"},
        {R"("updateUrl": "http://127.0.0.1:1/a b/")", R"("updateUrl" is not an address that can be used: Bad path)"},
        {R"("layers": ",,,,,,,,,,,,,,,,,,,,,,,,")", R"("layers" names more than 24 layers)"},
    };
    for (const auto& [member, problem] : mistakes) {
        // Cuts the text at its last brace and closes it again behind the extra member: {"a": "1"}
        // becomes {"a": "1", "screenWidth": 0}.
        base::WriteFileAtomically(file, settingsJson.substr(0, settingsJson.rfind('}')) + ", " + member + "}");
        Process adit(rig.Command());
        EXPECT_EQ(adit.Wait(), kUsage) << member;
        EXPECT_THAT(base::Split(base::Trim(adit.Output()), '\n'), testing::ElementsAre(file.string() + ": " + problem));
    }
    // An empty object is well-formed but lacks the settings that have no default. Only a substring
    // is asked for here, so the output may hold more than this line.
    base::WriteFileAtomically(file, "{}");
    Process empty(rig.Command());
    EXPECT_EQ(empty.Wait(), kUsage);
    EXPECT_THAT(empty.Output(), HasSubstr(file.string() + R"(: "selectServerUrl" is missing)"));
}

TEST(CommandLine, AValueOfSetThatItsSettingRefusesIsStatusTwoAndSaysWhatItTakes) {
    const test::UpdateRig rig;
    // The long numbers lie beyond 32 and even 64 bits, and must still be reported as too large or
    // too small, not as something that is no number. The port 99999 is above the highest one,
    // 65535. The 24 commas separate 25 names, one more than the limit.
    const std::pair<std::string, std::string> mistakes[] = {
        {"screenWidth=0", R"("screenWidth" is too small: it must lie between 1 and 8192)"},
        {"screenHeight=-5", R"("screenHeight" is too small: it must lie between 1 and 8192)"},
        {"screenWidth=8193", R"("screenWidth" is too large: it must lie between 1 and 8192)"},
        {"screenHeight=99999999999", R"("screenHeight" is too large: it must lie between 1 and 8192)"},
        {"safeAreaTop=-99999999999999999999",
         R"("safeAreaTop" is too small: it must lie between -2147483648 and 2147483647)"},
        {"screenWidth=5.5", R"("screenWidth" must be a whole number)"},
        {"scriptKey=short", R"("scriptKey" must have 16 characters)"},
        {"updateUrl=file:///", R"("updateUrl" must be an HTTP or HTTPS address)"},
        {"updateUrl=http://127.0.0.1:1/a b/", R"("updateUrl" is not an address that can be used: Bad path)"},
        {"selectServerUrl=http://127.0.0.1:99999/gameArea?version=", R"("selectServerUrl" is not an address)"},
        {"accountInitOutcome=maybe", R"("accountInitOutcome" must be succeed, cancel or fail)"},
        {"layers=" + std::string(24, ','), R"("layers" names more than 24 layers)"},
        {"scriptTimeLimit=0", R"("scriptTimeLimit" must be a number of seconds above 0)"},
        {"scriptTimeLimit=soon", R"("scriptTimeLimit" must be a number)"},
    };
    for (const auto& [setting, problem] : mistakes) {
        Process adit(With(rig.Command(), {"--set", setting}));
        EXPECT_EQ(adit.Wait(), kUsage) << setting;
        // A mistake on the command line takes two lines, the problem and then a pointer to --help,
        // whereas the same mistake in the settings file takes one.
        EXPECT_THAT(base::Split(base::Trim(adit.Output()), '\n'),
                    testing::ElementsAre(testing::StartsWith("--set: " + problem), HasSubstr("--help")));
    }

    // The edges of the range are taken.
    Process widest(With(rig.Command(), {"--set", "screenWidth=8192", "--set", "screenHeight=1", "--max-frames", "1"}));
    EXPECT_EQ(widest.Wait(), kMaxFramesReached) << widest.Output();
}

TEST(CommandLine, AScreenshotThatCannotBeSavedStopsTheGameBeforeItStarts) {
    const test::UpdateRig rig;
    base::WriteFileAtomically(rig.Data() / "plain", "");
    // The folder has a name ending in .png, so the option itself is accepted and only the look at
    // the place can refuse it. That is why the status is kCannotStart and not kUsage.
    std::filesystem::create_directories(rig.Data() / "folder.png");
    const std::pair<std::filesystem::path, std::string> places[] = {
        {"/nonexistent/dir/x.png", "No such file or directory"},
        {rig.Data() / "plain/x.png", "Not a directory"},
        {rig.Data() / "folder.png", "Is a directory"},
    };
    for (const auto& [file, cause] : places) {
        Process adit(With(rig.Command(), {"--screenshot", file}));
        EXPECT_EQ(adit.Wait(), kCannotStart) << file;
        EXPECT_THAT(base::Split(base::Trim(adit.Output()), '\n'),
                    testing::ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr(cause))));
    }
    // Trying the place must not make the folders that are missing on the way to it.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(CommandLine, ADevelopmentBuildRunsThePlainScriptsIntoTheGame) {
    // Declared first and so destroyed last: the settings written below carry the addresses of
    // these servers, which have to answer while the program runs.
    test::QuietServers servers;
    const test::Content content = servers.WithAddresses(test::WithLaunchDefaults(
        {.files = {
             {test::ScriptPath("Game"),
              test::DefaultGameScript() +
                  "function Game.OnEntered() print('plain entered') Engine.Application.Quit() end"},
         }}));
    const test::TempFolder folder;
    for (const auto& [path, bytes] : content.files) folder.Write("package/" + path, bytes);
    std::map<std::string, std::string> settings = content.settings;
    // try_emplace adds the key and the salt only where the content has not set its own.
    settings.try_emplace("scriptKey", test::TestEngine::kScriptKey);
    settings.try_emplace("bundleSalt", test::TestEngine::kBundleSalt);
    std::string json;
    // The first member opens the object and the later ones begin with a comma; the closing brace
    // is added when the file is written. The two settings added above keep the map from being
    // empty, so the opening brace is always there. Each value is written as a JSON string, numbers
    // included.
    for (const auto& [key, value] : settings)
        json += (json.empty() ? "{" : ", ") + base::JsonQuote(key) + ": " + base::JsonQuote(value);
    folder.Write("package/settings.json", json + "}");

    // A release build would read the bundled scripts, which never quit.
    Process adit({test::ProgramPath("adit"), folder / "package", "--data", folder / "data", "--headless", "--uncapped",
                  "--development"});
    EXPECT_EQ(adit.Wait(30), kQuit);
    EXPECT_THAT(adit.Output(), HasSubstr("plain entered"));
}

TEST(CommandLine, WithoutDataTheWritableFolderIsTheUsersOwn) {
    const test::UpdateRig rig;
    const test::TempFolder home;
    // The words go to env, which sets or unsets the variables for the child alone. With
    // XDG_DATA_HOME the folder lies directly below it; without it, the place is .local/share below
    // HOME. A temporary home keeps the real one of the user out of the test.
    const std::pair<Words, std::filesystem::path> cases[] = {
        {{"XDG_DATA_HOME=" + (home / "data").string()}, home / "data/adit"},
        {{"-u", "XDG_DATA_HOME", "HOME=" + home.Path().string()}, home / ".local/share/adit"},
    };
    for (const auto& [environment, parent] : cases) {
        // The command is put together from the program and the package instead of taken whole from
        // the rig, so that it has no --data.
        Process adit(With(With({"env"}, environment),
                          {test::ProgramPath("adit"), rig.Command()[1], "--headless", "--max-frames", "2"}));
        EXPECT_EQ(adit.Wait(), kMaxFramesReached) << adit.Output();
        // The package's folder name, and a hash of its path.
        const std::vector<std::filesystem::directory_entry> folders{std::filesystem::directory_iterator(parent), {}};
        // Ends the test at once when the count is wrong, as the lines below read the first
        // element.
        ASSERT_EQ(folders.size(), 1u) << parent;
        EXPECT_THAT(folders[0].path().filename().string(), testing::MatchesRegex("package-[0-9a-f]{8}"));
        EXPECT_TRUE(is_directory(folders[0].path() / "files"));
    }
    // The rig's own data folder stays unused, so the files did go to the user's folder.
    EXPECT_FALSE(exists(rig.Data() / "files"));
}

TEST(CommandLine, TheFrameLimitIsStatusThreeAndLeavesAScreenshot) {
    const test::UpdateRig rig;
    const std::filesystem::path picture = rig.Data() / "last.png";
    // The place of the screenshot is tried before the game starts, so its folder has to exist by
    // then.
    std::filesystem::create_directories(rig.Data());

    EXPECT_EQ(Process(With(rig.Command(), {"--max-frames", "2", "--screenshot", picture})).Wait(), kMaxFramesReached);

    EXPECT_THAT(base::ReadFile(picture), testing::StartsWith("\x89PNG"));
    // The picture must be whole under its own name, with no file left beside it from the writing.
    EXPECT_FALSE(std::filesystem::exists(picture.string() + ".writing"));
}

TEST(CommandLine, AWindowThatDoesNotFitTheDisplayIsScaledDownToFitItKeepingItsAspect) {
    const test::UpdateRig rig;
    const std::filesystem::path picture = rig.Data() / "last.png";
    std::filesystem::create_directories(rig.Data());
    // The display of that video driver is 1024×768. The last size has no smaller one of exactly its aspect.
    const std::array<int, 4> sizes[] = {
        {540, 960, 432, 768}, {400, 300, 400, 300}, {2000, 1000, 1024, 512}, {1081, 1921, 432, 768}};
    // The smaller ratio of display to window decides, and a window is never enlarged. For 540 by
    // 960 the height gives 768 / 960 = 0.8, hence 432 by 768; 400 by 300 fits and stays. For 1081
    // by 1921 the width comes to about 432.2 and is rounded to 432.
    for (const auto& [width, height, fittedWidth, fittedHeight] : sizes) {
        // The dummy driver of SDL takes the path of a real window without needing a display, which
        // --headless would bypass.
        Words windowed = With({"env", "SDL_VIDEODRIVER=dummy"}, rig.Command());
        std::erase(windowed, "--headless");
        Process adit(
            With(windowed, {"--max-frames", "2", "--screenshot", picture, "--set", fmt::format("screenWidth={}", width),
                            "--set", fmt::format("screenHeight={}", height)}));
        EXPECT_EQ(adit.Wait(), kMaxFramesReached) << adit.Output();
        // The size of the saved picture stands for the size of the window, which the test cannot
        // ask for from outside the process.
        const engine::Bitmap shot = engine::Bitmap::FromPng(base::ReadFile(picture));
        EXPECT_EQ(std::pair(shot.Width(), shot.Height()), std::pair(fittedWidth, fittedHeight)) << width;
    }
}

TEST(CommandLine, WithoutASoundCardOneLineSaysThatTheGameIsSilentAndTheEditorShowsWhy) {
    const test::UpdateRig rig(test::kUnattended + "function Game.OnEntered() Engine.Application.Quit() end");
    const std::filesystem::path package = rig.Command()[1];
    // The Radio below plays this clip as soon as it is enabled, so the game really has a sound to
    // play while there is no card.
    base::WriteFileAtomically(package / "resources/hum.wav", test::SteadyWav(1));
    // The scene replaces the rig's own, so it has to bring an AppMain along: a Main scene without
    // one is refused at the start.
    base::WriteFileAtomically(package / "scenes/Main.scene.json", R"({"objects": [
        {"name": "AppMain", "components": [{"type": "AppMain", "m_DefaultConfigVariant": "main",
         "m_AssetBundle": true, "m_LuaBundle": true, "m_Hotfix": true}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": {"asset": "hum.wav"}, "playOnEnable": true}]}]})");
    // A configuration of the sound library that has no card in it, whatever the machine has.
    base::WriteFileAtomically(rig.Data() / "asound.conf", "");
    // ALSOFT_DRIVERS confines OpenAL to ALSA. Otherwise it could find another sound server on the
    // machine and play after all.
    Words windowed = With({"env", "SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=alsa",
                           "ALSA_CONFIG_PATH=" + (rig.Data() / "asound.conf").string()},
                          rig.Command());
    std::erase(windowed, "--headless");

    Process release(windowed);
    EXPECT_EQ(release.Wait(), kQuit) << release.Output();
    // A release run says only that the game is silent and keeps the libraries' own messages out of
    // its output. The editor run below passes them on as debug lines.
    EXPECT_THAT(release.Output(),
                AllOf(HasSubstr("so the game is silent"), Not(HasSubstr("ALSA")), Not(HasSubstr("AL lib"))));

    Process editor(With(windowed, {"--editor"}));
    EXPECT_EQ(editor.Wait(), kQuit) << editor.Output();
    EXPECT_THAT(editor.Output(), testing::ContainsRegex(R"(\[debug\] ALSA lib .*Unknown PCM default)"));
}

TEST(CommandLine, ASignalQuitsAndSavesThePreferences) {
    const test::UpdateRig rig(test::kUnattended + R"(function Game.OnEntered()
        local runs = LuaToGameInterface.Instance:GetPlayerPrefsInt("runs", 0) + 1
        LuaToGameInterface.Instance:SetPlayerPrefsInt("runs", runs)
        print("run " .. runs)
    end)");
    // Both runs share one data folder, so their order matters. The first finds no value, starts
    // from 0 and prints run 1; the second can print run 2 only if the 1 was saved when SIGINT
    // ended the first.
    for (const auto& [signal, line] : {std::pair(SIGINT, "run 1"), std::pair(SIGTERM, "run 2")}) {
        Process adit(rig.Command());
        // The script prints after it has set the preference, so the signal cannot arrive before
        // there is something to save.
        adit.WaitForOutput(line);
        adit.Signal(signal);
        EXPECT_EQ(adit.Wait(), kQuit);
    }
}

}  // namespace
}  // namespace adit::app
