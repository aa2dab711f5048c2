/*
 * Turns the program's arguments into a CommandLine, and that into the options an application is
 * created with. Parse judges the arguments alone and answers a mistake with a status. Options goes
 * to the disk afterwards and throws when the package or its settings are unfit. The overrides link
 * the two: Parse keeps them as pairs of text, and Options lays them over settings.json before it
 * validates the result.
 */
#include "app/command_line.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "assets/utilities.h"
#include "base/digest.h"
#include "base/error.h"
#include "core/settings.h"
#include "engine/render/bitmap.h"

namespace adit::app {
namespace {

namespace fs = std::filesystem;

/// One package's own: two packages in folders of the same name must not share preferences or bundles.
fs::path DefaultDataFolder(const fs::path& package) {
    // An XDG_DATA_HOME that is set but empty counts as not set, and HOME is used instead.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!(dataHome && *dataHome) && !home) throw base::Error("neither XDG_DATA_HOME nor HOME is set: give --data");
    // Links and relative parts are resolved first, so one package reached by two paths gets one
    // data folder. This throws for a path that does not exist, which Options has ruled out by
    // then.
    const fs::path absolute = fs::canonical(package);
    // Eight hex digits of the path's hash follow the folder's name, so a package that is moved or
    // renamed gets another data folder.
    const std::string hash = base::Md5Hex(base::BytesView(absolute.string())).substr(0, 8);
    return (dataHome && *dataHome ? fs::path(dataHome) : fs::path(home) / ".local/share") / "adit" /
           (absolute.filename().string() + '-' + hash);
}

/// What adit-pack writes and a source folder lacks.
void CheckIsPackage(const fs::path& package) {
    // Kept relative to the package, so that the error can name the file as it stands inside any
    // package. Only its presence is checked, not what it holds.
    const fs::path manifest = fs::path("StreamingAssets/cache") / assets::Utilities::LocalManifestFileName();
    if (!fs::is_regular_file(package / manifest))
        throw base::Error(
            "{}: not a package, which has {}; `adit-pack package SOURCE OUT` makes one from a source folder",
            package.string(), manifest.string());
}

// As for the other checks given to the parser, an empty answer means that the text is accepted. An
// empty folder must be refused here because Options takes an empty dataFolder to mean the default.
std::string CheckDataFolder(const std::string& text) {
    return text.empty() ? "must name a folder" : "";
}

// The case of the ending does not matter: "shot.PNG" passes, while "shot" and a file named just
// ".png" have no extension and are refused.
std::string CheckScreenshot(const std::string& text) {
    return base::ToLower(fs::path(text).extension().string()) == ".png"
               ? ""
               : "the picture is saved as PNG, to a file whose name ends in .png";
}

/// As the launch will use them, for a text that has the right form can still be no address at all.
void CheckAddresses(const base::Settings& settings) {
    for (const std::string_view key : {"selectServerUrl", "updateUrl"})
        if (const auto problem = assets::Utilities::UriProblem(settings.Text(key)))
            settings.Fail(key, fmt::format("is not an address that can be used: {}", *problem));
}

std::string CheckOverride(const std::string& text) {
    // Only the first equals sign divides, so "a=b=c" gives a the value "b=c" and "a=" gives it an
    // empty one. "=b" has no key and is refused.
    const size_t equals = text.find('=');
    if (equals == 0 || equals == std::string::npos) return "expected KEY=VALUE";
    return core::CheckSettingName(std::string_view(text).substr(0, equals));
}

}  // namespace

std::variant<CommandLine, ExitStatus> CommandLine::Parse(int count, const char* const* arguments) {
    CommandLine line;
    std::vector<std::string> overrides;
    // Zero stands for an option that was not given, as the range check below starts at 1.
    int64_t maxFrames = 0;

    CLI::App parser("Runs a game package: launches it, keeps its content current and serves its scripts.", "adit");
    parser.add_option("PACKAGE", line.package, "The package folder, as adit-pack makes it")->required()->type_name("");
    parser
        .add_option("--data", line.dataFolder,
                    "The writable folder (default: $XDG_DATA_HOME/adit/<package's folder name>-<hash of its path>)")
        ->type_name("DIR")
        ->check(CheckDataFolder);
    // Without allow_extra_args(false), an option that fills a vector would also take the arguments
    // after its value, and `--set a=1 game` would lose its package.
    parser
        .add_option("--set", overrides,
                    "Overrides a setting of settings.json; may be repeated. screenWidth and screenHeight lie between 1 "
                    "and " +
                        std::to_string(engine::Bitmap::kLargestSide))
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->check(CheckOverride);
    parser.add_flag("--headless", line.headless, "No window and no sound card");
    parser.add_flag("--uncapped", line.uncapped, "Frames do not wait for the target frame rate");
    auto* development =
        parser.add_flag("--development")->description("A development build: the first scene's switches count");
    auto* editor = parser.add_flag("--editor")
                       ->description(
                           "As in the editor: a development build with the debug aids on: the frame-rate counter, "
                           "debug lines in the log, and script errors that the game goes on after shown over it");
    // Each of the two flags picks the build, so giving both is a usage mistake.
    editor->excludes(development);
    parser.add_option("--max-frames", maxFrames, "Stops after this many frames")
        ->type_name("N")
        ->check(CLI::Range(int64_t{1}, INT64_MAX).description(""));
    parser
        .add_option("--screenshot", line.screenshot,
                    "Saves the last frame as PNG, also when headless, in a folder that must exist")
        ->type_name("FILE.png")
        ->check(CheckScreenshot);
    parser.footer(
        "Exit status: 0 quit, 1 cannot start or the launch stopped on an error, 2 usage (a key of settings.json or "
        "--set that no setting has, or a value that its setting refuses, among them), 3 --max-frames reached. The log "
        "goes to standard error; an error that repeats "
        "is written in full once, then counted once a second.");

    try {
        parser.parse(count, arguments);
    } catch (const CLI::ParseError& mistake) {
        // The parser reports --help by throwing too. Its exit prints the text and gives 0 for help
        // and another number for a mistake, which becomes the program's own usage status.
        return parser.exit(mistake) == 0 ? kQuit : kUsage;
    }

    // CheckOverride has made sure that there is an equals sign after at least one character. For
    // "screenWidth=800" it is at 11, so the key is the first 11 characters and the value starts at
    // 12.
    for (const std::string& text : overrides)
        line.overrides.emplace_back(text.substr(0, text.find('=')), text.substr(text.find('=') + 1));
    if (*development) line.build = engine::BuildKind::Development;
    if (*editor) line.build = engine::BuildKind::Editor;
    if (maxFrames > 0) line.maxFrames = maxFrames;
    return line;
}

engine::ApplicationOptions CommandLine::Options() const {
    if (!fs::is_directory(package)) throw base::Error("{}: there is no such package folder", package.string());
    CheckIsPackage(package);
    base::Settings settings = base::Settings::Load(package / "settings.json");
    for (const auto& [key, value] : overrides) settings.Set(key, value, "--set");
    // Both checks come after the overrides, so that they judge the values the launch will use and
    // not only those of the file.
    core::ValidateSettings(settings);
    CheckAddresses(settings);
    return {
        .package = package,
        .dataFolder = dataFolder.empty() ? DefaultDataFolder(package) : dataFolder,
        .settings = std::move(settings),
        .build = build,
        .headless = headless,
    };
}

}  // namespace adit::app
