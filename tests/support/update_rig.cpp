/*
 * Tests updates from outside: it lays out a package on disk, publishes releases on a local server
 * and launches the program as a separate process, whose output and data folder are then examined.
 * Each release carries a script that prints its edition, so the output tells which release ran and
 * what it asked. RandomKills times an undisturbed run, then kills later ones at random moments
 * within that span.
 */
#include "support/update_rig.h"

#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "assets/utilities.h"
#include "base/file.h"
#include "base/text.h"
#include "core/global_variable.h"
#include "support/packing.h"
#include "support/process.h"
#include "support/test_game.h"

namespace adit::test {
namespace {

using assets::Utilities;

// Follows DefaultGameScript(), whose Boot it wraps and whose question and entry handlers it
// replaces. Without Game.Decide a question stays open until something calls Answer(). That clears
// "question" before it responds, so a new question raised by the response is not lost.
constexpr const char* kScript = R"lua(
local boot = Game.Boot
function Game.Boot() print("booted " .. edition) boot() end
function Game.OnEntered() print("entered " .. edition) entered = true end
function Game.OnQuestion(asked)
  print("asked " .. asked.Table:Get("step") .. ": " .. asked.Table:Get("error"))
  question = asked
  if Game.Decide then Game.Decide(asked.Table:Get("step")) end
end
function Answer(key)
  local asked = question
  question = nil
  if key then asked.Table:Set(key, "true") end
  asked:Response()
end
)lua";

// The CRC-32 that ZIP uses, one bit at a time. The mask 0u - (crc & 1) is all ones when the lowest
// bit is set and zero otherwise. Empty input gives 0.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = ~0u;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

std::string FillerBundle(size_t size, const std::string& seed) {
    constexpr std::string_view kEntry = "filler.bytes";
    // The local header, directory entry and end record take 30, 46 and 22 bytes, and the
    // 12-character name appears twice: 122 in all. A size of 1000 leaves 878 bytes of data. The
    // size must be at least 122, or the subtraction wraps.
    constexpr size_t kOverhead = 30 + 46 + 22 + 2 * kEntry.size();
    std::string data(size - kOverhead, ' ');
    std::mt19937_64 random(std::hash<std::string>()(seed));
    for (char& byte : data) byte = static_cast<char>('a' + random() % 26);

    std::string zip;
    const auto put = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) zip += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const uint32_t crc = Crc32(data);
    // These 26 bytes are common to the local header and the directory entry. Method 0 stores the
    // data uncompressed, which keeps the size exact; the date 0x21 is 1 January 1980.
    const auto common = [&] {
        put(20, 2), put(0, 2), put(0, 2), put(0, 2), put(0x21, 2);
        put(crc, 4), put(data.size(), 4), put(data.size(), 4), put(kEntry.size(), 2), put(0, 2);
    };
    put(0x04034b50, 4), common(), zip += kEntry, zip += data;
    const size_t directory = zip.size();
    put(0x02014b50, 4), put(20, 2), common(), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(0, 4);
    zip += kEntry;
    const size_t directorySize = zip.size() - directory;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(directorySize, 4), put(directory, 4);
    put(0, 2);
    return zip;
}

namespace {

void WriteFillerBundle(const std::filesystem::path& path, size_t size, const std::string& seed) {
    // A path of an earlier release may stand in the way.
    for (std::filesystem::path up = path.parent_path(); up.has_relative_path(); up = up.parent_path())
        if (is_regular_file(up)) std::filesystem::remove(up);
    // The reverse case: a folder of an earlier release may stand where this file goes.
    std::filesystem::remove_all(path);
    base::WriteFileAtomically(path, FillerBundle(size, seed));
}

std::string SaltedHash(const std::filesystem::path& file, const assets::BundleManifest& bundle) {
    return Utilities::GetAssetBundleHash(file, bundle.Path, TestEngine::kBundleSalt);
}

}  // namespace

const std::vector<std::string> kOffline = {"--set", "updateUrl=http://127.0.0.1:1/", "--set",
                                           "selectServerUrl=http://127.0.0.1:1/gameArea?version="};

// The last occurrence counts: after "entered 1.0.0" and then "entered 1.1.0", the label "entered "
// gives 1.1.0.
std::string WordAfter(const std::string& output, const std::string& label) {
    const size_t found = output.rfind(label);
    if (found == std::string::npos) return "";
    const size_t start = found + label.size();
    return output.substr(start, output.find_first_of(" \n", start) - start);
}

// The command inherits the ignored signal, so its writes fail instead of ending it. Its output
// goes through cat, which is not under the limit, and pipefail keeps cat's success from hiding a
// failure. The second "bash" becomes $0, so "$@" is exactly the command.
std::vector<std::string> OnAFullDisk(const std::vector<std::string>& command) {
    // A file that would grow is refused, and does not kill the process, also before its own code has begun.
    std::vector<std::string> full{"bash", "-c", R"(trap '' XFSZ; set -o pipefail; prlimit --fsize=0 "$@" 2>&1 | cat)",
                                  "bash"};
    full.insert(full.end(), command.begin(), command.end());
    return full;
}

std::vector<double> TimesOf(const std::string& log, std::string_view text) {
    std::vector<double> times;
    for (const std::string& line : base::Split(log, '\n')) {
        if (line.find(text) == std::string::npos) continue;
        int hours = 0, minutes = 0;
        double seconds = 0;
        // Seconds since midnight: 01:02:03.5 becomes 3723.5.
        std::sscanf(line.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds);
        times.push_back(hours * 3600 + minutes * 60 + seconds);
    }
    return times;
}

void ExpectPacedByPausesThatGrow(const std::vector<double>& times, const std::string& log) {
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // The gaps must reach 1, 2, 4 seconds and so on. A negative one has crossed midnight: from
        // 86399 to 1 is -86398, which becomes 2.
        EXPECT_GE(gap < 0 ? gap + 24 * 3600 : gap, 1 << (i - 1)) << log;
    }
}

const std::string kUnattended = R"lua(
local seen = {}
function Game.Decide(step)
  if seen[step] then print("gave up") return Engine.Application.Quit() end
  seen[step] = true
  Answer("sure")
end
)lua";

// Only the Hotfixing step is counted: with 2, the first two questions are answered and the third
// quits.
std::string ConsentingUpTo(int times) {
    return fmt::format(R"lua(
local asked = 0
function Game.Decide(step)
  if step == "Hotfixing" then asked = asked + 1 end
  if asked > {} then return Engine.Application.Quit() end
  Answer("sure")
end
)lua",
                       times);
}

UpdateRig::UpdateRig(std::string script, Sources extra) : m_Script(std::move(script)), m_Extra(std::move(extra)) {
    m_Package = WithLaunchDefaults(
        Packed(SourcesOf({"1.0.0"}),
               {.settings = server.Settings(), .build = engine::BuildKind::Release, .dataFolder = m_Folder / "data"}));
    m_Package.files["scenes/Main.scene.json"] = R"({"objects": [{"name": "AppMain", "components": [
        {"type": "AppMain", "m_DefaultConfigVariant": "main", "m_FrameRateUpperLimit": 500,
         "m_DriveSessions": true}]}]})";
    // The program runs in a process of its own, so the settings have to reach it through the
    // package.
    m_Package.files["settings.json"] =
        fmt::format(R"({{"updateUrl": "{}", "selectServerUrl": "{}", "scriptKey": "{}", "bundleSalt": "{}"}})",
                    m_Package.settings["updateUrl"], m_Package.settings["selectServerUrl"], TestEngine::kScriptKey,
                    TestEngine::kBundleSalt);
    for (const auto& [path, bytes] : m_Package.files) m_Folder.Write("package/" + path, bytes);
    Publish({"1.0.0"});
}

Sources UpdateRig::SourcesOf(const Release& release) const {
    const std::string& edition = release.edition.empty() ? release.version : release.edition;
    Sources sources = WithLaunchSources(
        {{"scripts/Game.lua", fmt::format("edition = '{}'{}{}{}", edition, DefaultGameScript(), kScript, m_Script)}});
    for (const char* variant : {"main", "other"}) sources[fmt::format("config/{}/Variant.lua", variant)] = "return 1";
    // As insert() keeps existing entries, neither source can replace the rig's Game.lua, and
    // m_Extra goes before the release where both have the same path.
    sources.insert(m_Extra.begin(), m_Extra.end());
    sources.insert(release.sources.begin(), release.sources.end());
    return sources;
}

assets::AssetCacheManifest UpdateRig::Publish(const Release& release) {
    const std::string& edition = release.edition.empty() ? release.version : release.edition;
    assets::AssetCacheManifest manifest =
        test::Publish(server.Tree().Path(), SourcesOf(release), release.version,
                      release.scriptKey.empty() ? TestEngine::kScriptKey : release.scriptKey);
    for (int index = 0; index < release.fillers; ++index) {
        const std::string name = fmt::format("{}/{}", release.fillerFolder, index);
        assets::BundleManifest filler{.Name = name, .Path = name, .Length = static_cast<int64_t>(release.fillerSize)};
        // Written before it is hashed, because the hash is taken from the served file. The edition
        // in the seed gives a version published again under another edition new bytes under the
        // same names.
        WriteFillerBundle(Served(name), release.fillerSize, name + edition);
        filler.Hash = SaltedHash(Served(name), filler);
        manifest.BundleManifests.push_back(filler);
    }
    // Goes out when the fillers it names are in place.
    PublishManifest(release.version, manifest.ToJson());
    return manifest;
}

void UpdateRig::PublishManifest(const std::string& version, std::string_view json) const {
    server.Tree().Write(Served(Utilities::ManifestFileName(version)), json);
}

std::vector<std::string> UpdateRig::Command() const {
    return {ProgramPath("adit"), m_Folder / "package", "--data", Data(), "--headless"};
}

std::string UpdateRig::Launch(std::vector<std::string> before, const std::vector<std::string>& after) const {
    for (const auto& words : {Command(), after}) before.insert(before.end(), words.begin(), words.end());
    Process adit(before);
    EXPECT_EQ(adit.Wait(), 0) << adit.Output();
    return adit.Output();
}

std::filesystem::path UpdateRig::Served(std::string_view path) const {
    return server.Tree() / core::GlobalVariable::ClientVersion() / "Android/cache" / path;
}

std::string UpdateRig::PersistedVersion() const {
    const std::filesystem::path file = Persisted(Utilities::LocalManifestFileName());
    return is_regular_file(file) ? assets::AssetCacheManifest::Deserialize(base::ReadFile(file)).Version.Value : "";
}

// Hashes the file itself, so a bundle with altered content does not count.
bool UpdateRig::HasPersisted(const assets::BundleManifest& bundle) const {
    return SaltedHash(Persisted(bundle.Path), bundle) == bundle.Hash;
}

RandomKills::RandomKills(const UpdateRig& rig, std::filesystem::path snapshot, std::vector<std::string> command,
                         std::string from, std::string_view to, unsigned seed)
    : m_Rig(rig),
      m_Snapshot(std::move(snapshot)),
      m_Command(std::move(command)),
      m_From(std::move(from)),
      m_Random(seed) {
    // An undisturbed run measures the time from m_From to the given output. It is waited out,
    // because the next Start() deletes its data folder.
    const std::unique_ptr<Process> timed = Start();
    const auto start = std::chrono::steady_clock::now();
    timed->WaitForOutput(to);
    m_Stretch = std::chrono::steady_clock::now() - start;
    timed->Wait();
}

std::string RandomKills::Next() {
    const std::unique_ptr<Process> victim = Start();
    // The factor lies in [0, 1): with a stretch of 2 seconds, 0.25 kills after half a second. The
    // seed fixes the factors but not the moments, since the stretch is measured.
    std::this_thread::sleep_for(m_Stretch * std::uniform_real_distribution()(m_Random));
    victim->Signal(SIGKILL);
    victim->Wait();
    return victim->Output();
}

std::unique_ptr<Process> RandomKills::Start() const {
    // Each run starts from the snapshot, so nothing that a killed one left in the data folder
    // carries over. With an empty m_From the time counts from the start of the process.
    std::filesystem::remove_all(m_Rig.Data());
    std::filesystem::copy(m_Snapshot, m_Rig.Data(), std::filesystem::copy_options::recursive);
    auto started = std::make_unique<Process>(m_Command);
    if (!m_From.empty()) started->WaitForOutput(m_From);
    return started;
}

}  // namespace adit::test
