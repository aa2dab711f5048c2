#include "script/lua_file_utils.h"

#include <algorithm>
#include <utility>

#include "base/file.h"
#include "base/statics.h"
#include "base/text.h"
#include "core/app_const.h"

namespace adit::script {
namespace {

constexpr std::string_view kEnding = ".lua";

LuaFileUtils*& Current() {
    struct Slot {
        LuaFileUtils* reader = nullptr;
    };
    return base::Static<Slot>().reader;
}

std::string_view WithoutEnding(std::string_view name) {
    if (name.ends_with(kEnding)) name.remove_suffix(kEnding.size());
    return name;
}

// The folder before the last "?" may have one of its own.
std::string FillPattern(std::string pattern, std::string_view name) {
    const size_t mark = pattern.rfind('?');
    return mark == std::string::npos ? pattern : pattern.replace(mark, 1, WithoutEnding(name));
}

bool IsFile(const std::string& path) {
    std::error_code unreachable;
    return std::filesystem::is_regular_file(path, unreachable);
}

}  // namespace

LuaFileUtils* LuaFileUtils::Instance() {
    return Current();
}

LuaFileUtils::LuaFileUtils() {
    Current() = this;
}

LuaFileUtils::~LuaFileUtils() {
    if (Current() == this) Current() = nullptr;
}

bool LuaFileUtils::AddSearchPath(std::string pattern, bool front) {
    if (std::find(m_SearchPaths.begin(), m_SearchPaths.end(), pattern) != m_SearchPaths.end()) return false;
    m_SearchPaths.insert(front ? m_SearchPaths.begin() : m_SearchPaths.end(), std::move(pattern));
    return true;
}

bool LuaFileUtils::RemoveSearchPath(std::string_view pattern) {
    return std::erase(m_SearchPaths, pattern) > 0;
}

std::optional<base::Bytes> LuaFileUtils::ReadFile(std::string_view name) {
    const std::optional<std::string> path = FindFile(name);
    if (!path || !IsFile(*path)) return std::nullopt;
    return base::ReadFile(*path);
}

std::optional<std::string> LuaFileUtils::FindFile(std::string_view name) const {
    if (name.empty()) return "";
    if (name.starts_with('/')) return std::string(WithoutEnding(name)).append(kEnding);
    for (const std::string& pattern : m_SearchPaths)
        if (std::string path = FillPattern(pattern, name); IsFile(path)) return path;
    return std::nullopt;
}

std::string LuaFileUtils::FindFileError(std::string_view name) const {
    std::string places;
    for (const std::string& pattern : m_SearchPaths) places += "\n\tno file '" + FillPattern(pattern, name) + "'";
    return places;
}

void LuaFileUtils::Dispose() {
    if (!std::exchange(Current(), nullptr)) return;
    m_SearchPaths.clear();
}

std::array<uint8_t, 5> LuaFileUtils::StringToKey(std::string_view text) {
    std::array<uint8_t, 5> key{};
    for (size_t i = 0; i < text.size(); ++i) key[i % key.size()] += static_cast<uint8_t>(text[i]);
    return key;
}

LuaLoader::LuaLoader() {
    beZip = core::AppConst::Instance().LuaBundleMode;
}

}  // namespace adit::script
