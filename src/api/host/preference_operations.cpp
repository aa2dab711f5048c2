#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "engine/preferences.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;

engine::Preferences& Store() {
    return engine::Preferences::Instance();
}

bool GetBoolDic(Host& host, std::string_view key) {
    const auto found = host.m_BoolMap.find(key);
    return found != host.m_BoolMap.end() && found->second;
}

}  // namespace

void ExportPreferenceOperations() {
    lua::Scope::Extend<Host>()
        .Method("SetPlayerPrefs",
                [](Host&, const std::string& key, const std::string& info) { Store().SetString(key, info); })
        .Method("GetPlayerPrefs", [](Host&, std::string_view key) { return Store().GetString(key); })
        .Method("SetPlayerPrefsInt",
                [](Host&, const std::string& key, lua::Whole<int32_t> value) { Store().SetInt(key, value.value); })
        .Method("GetPlayerPrefsInt",
                [](Host&, std::string_view key, int32_t fallback) { return Store().GetInt(key, fallback); })
        .Method("PlayerPrefsHasKey", [](Host&, std::string_view key) { return Store().HasKey(key); })
        .Method("SerializePlayerPrefs", [](Host&) { Store().Save(); })
        .Method("SetBoolDic", [](Host& host, const std::string& key, bool value) { host.m_BoolMap[key] = value; })
        .Method<&GetBoolDic>("GetBoolDic");
}

}  // namespace adit::api
