/*
 * Turns a script's name into its bytes, from files or from bundles as beZip says. Files are found
 * by trying the search patterns in order; bundles are indexed when they are added, so that a read
 * is a lookup by path ending followed by deciphering. A new reader makes itself the current one,
 * which the VM asks.
 */
#include "script/lua_file_utils.h"

#include <algorithm>
#include <utility>

#include "assets/files/file_utils.h"
#include "base/encrypt_tool.h"
#include "base/error.h"
#include "base/file.h"
#include "base/statics.h"
#include "base/text.h"
#include "core/app_const.h"
#include "core/settings.h"

namespace adit::script {
namespace {

constexpr std::string_view kEnding = ".lua";

// Returned by reference, so the constructor, destructor and Dispose() can write the slot through
// it.
LuaFileUtils*& Current() {
    struct Slot {
        LuaFileUtils* reader = nullptr;
    };
    return base::Static<Slot>().reader;
}

// Lets callers name a script with or without ".lua": both "Game" and "Game.lua" fill "/x/?.lua" as
// "/x/Game.lua".
std::string_view WithoutEnding(std::string_view name) {
    if (name.ends_with(kEnding)) name.remove_suffix(kEnding.size());
    return name;
}

// The folder before the last "?" may have one of its own.
std::string FillPattern(std::string pattern, std::string_view name) {
    // With "/a?/?.lua" and "UI/Main" the result is "/a?/UI/Main.lua"; a pattern without a mark
    // comes back unchanged.
    const size_t mark = pattern.rfind('?');
    return mark == std::string::npos ? pattern : pattern.replace(mark, 1, WithoutEnding(name));
}

std::string WithEnding(std::string_view name) {
    return std::string(WithoutEnding(name)).append(kEnding);
}

base::Bytes Decipher(const engine::TextAsset& script, std::string_view path) {
    try {
        return base::EncryptTool(core::Settings().Text("scriptKey")).Decrypt(script.Content());
    } catch (const std::exception& failure) {
        // Adds the asset's path, so the error tells which script failed.
        throw base::Error("{}: {}", path, failure.what());
    }
}

}  // namespace

LuaFileUtils* LuaFileUtils::Instance() {
    return Current();
}

LuaFileUtils::LuaFileUtils() {
    Current() = this;
}

LuaFileUtils::~LuaFileUtils() {
    // An older reader may be destroyed after a newer one is made, as when Reboot() assigns
    // m_Loader; without the test it would clear the newer one's slot.
    if (Current() == this) Current() = nullptr;
}

void LuaFileUtils::AddSearchBundle(std::string_view name, engine::Handle<engine::AssetBundle> bundle) {
    SearchBundle added{std::string(name), std::move(bundle)};
    if (added.bundle) {
        // Indexes what follows each slash: "a/b/c.lua" is listed under "b/c.lua" and "c.lua", but
        // not under its full path.
        for (const std::string_view path : added.bundle->AssetNames())
            for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
                added.pathsByEnding[path.substr(slash + 1)].push_back(path);
    }

    const auto old =
        std::find_if(m_ZipMap.begin(), m_ZipMap.end(), [&](const SearchBundle& entry) { return entry.name == name; });
    (old == m_ZipMap.end() ? m_ZipMap.emplace_back() : *old) = std::move(added);
}

bool LuaFileUtils::AddSearchPath(std::string pattern, bool front) {
    // A listed pattern keeps its place, even when front is true.
    if (std::find(m_SearchPaths.begin(), m_SearchPaths.end(), pattern) != m_SearchPaths.end()) return false;
    m_SearchPaths.insert(front ? m_SearchPaths.begin() : m_SearchPaths.end(), std::move(pattern));
    return true;
}

bool LuaFileUtils::RemoveSearchPath(std::string_view pattern) {
    return std::erase(m_SearchPaths, pattern) > 0;
}

std::optional<base::Bytes> LuaFileUtils::ReadFile(std::string_view name) {
    if (beZip) return ReadZipFile(name);
    const std::optional<std::string> path = FindFile(name);
    // FindFile returns an absolute name untested, so the file is checked here.
    if (!path || !assets::FileUtils::FileExists(*path)) return std::nullopt;
    return base::ReadFile(*path);
}

std::optional<base::Bytes> LuaFileUtils::ReadZipFile(std::string_view name) const {
    // The index keeps the case of the bundle's names, so this lookup matches lower-case paths.
    const std::string ending = base::ToLower(WithEnding(name));
    for (const SearchBundle& entry : m_ZipMap) {
        if (!entry.bundle) continue;
        const auto paths = entry.pathsByEnding.find(ending);
        if (paths == entry.pathsByEnding.end()) continue;
        // Several assets can share an ending; one that does not load as a text asset is passed
        // over for the next.
        for (const std::string_view path : paths->second)
            if (const auto script = entry.bundle->Load(path).As<engine::TextAsset>()) return Decipher(*script, path);
    }
    return std::nullopt;
}

std::optional<std::string> LuaFileUtils::FindFile(std::string_view name) const {
    if (name.empty()) return "";
    // The ending is still settled: "/a/Main" gives "/a/Main.lua".
    if (name.starts_with('/')) return WithEnding(name);
    for (const std::string& pattern : m_SearchPaths)
        if (std::string path = FillPattern(pattern, name); assets::FileUtils::FileExists(path)) return path;
    return std::nullopt;
}

std::string LuaFileUtils::FindFileError(std::string_view name) const {
    std::string places;
    if (beZip) {
        for (const SearchBundle& entry : m_ZipMap)
            places += fmt::format("\n\tno asset '{}' in the bundle '{}'", WithEnding(name), entry.name);
        return places;
    }
    for (const std::string& pattern : m_SearchPaths) places += "\n\tno file '" + FillPattern(pattern, name) + "'";
    return places;
}

void LuaFileUtils::Dispose() {
    if (!std::exchange(Current(), nullptr)) return;
    m_SearchPaths.clear();
    m_ZipMap.clear();
}

// Adds the text's bytes into five slots in turn, wrapping past 255. For "abcdef" the first slot is
// 97 + 102 = 199, and the others are 98, 99, 100 and 101.
std::array<uint8_t, 5> LuaFileUtils::StringToKey(std::string_view text) {
    std::array<uint8_t, 5> key{};
    for (size_t i = 0; i < text.size(); ++i) key[i % key.size()] += static_cast<uint8_t>(text[i]);
    return key;
}

LuaLoader::LuaLoader() {
    // A starting value; Reboot() sets it again before it creates the VM.
    beZip = core::AppConst::Instance().LuaBundleMode;
}

}  // namespace adit::script
