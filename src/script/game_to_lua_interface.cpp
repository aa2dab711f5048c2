/*
 * Puts the host's questions to the script VM by function name and turns the answers into host
 * types. Queries go through Ask, which keeps "no VM" apart from a real answer; the typed helpers
 * then give a default for the first and convert the second, and ToList does the same for arrays.
 */
#include "script/game_to_lua_interface.h"

#include <cmath>

#include "script/lua_manager.h"

namespace adit::script {
namespace {

constexpr size_t kListLimit = 10;

bool IsVmRunning() {
    const engine::Handle<LuaManager> host = LuaManager::Find();
    return host && host->IsRunning();
}

/// The function's first result; nothing while no VM runs.
std::optional<lua::ScriptValue> Ask(std::string_view function, std::initializer_list<lua::ScriptValue> args = {}) {
    if (!IsVmRunning()) return std::nullopt;
    const lua::ScriptValues results = LuaManager::Find()->CallFunction(function, args);
    // A function that returns nothing gives a nil value here, not nullopt, so the defaults in the
    // helpers below stand for an absent VM and not for a nil answer.
    return results.empty() ? lua::ScriptValue() : results.front();
}

template <class Convert>
auto ToList(const std::optional<lua::ScriptValue>& answer, size_t limit, Convert convert) {
    std::vector<std::invoke_result_t<Convert, lua::ScriptValue>> list;
    for (const lua::ScriptValue& item : answer ? answer->AsTable().ToArray() : lua::ScriptValues()) {
        // Tested before the push, so a limit of 10 keeps the first ten items and drops the rest
        // without an error.
        if (list.size() == limit) break;
        list.push_back(std::invoke(convert, item));
    }
    return list;
}

}  // namespace

void GameToLuaInterface::ShowBossProgressBar(int id) {
    Tell("BattleUI", "ShowBossProgressBar", id);
    Tell("BattlePVPUI", "ShowBossProgressBar", id);
}

int GameToLuaInterface::GetReplaySeed() {
    Ask("Game.GetReplaySeed");
    return AskInt("Game.GetReplaySeed");
}

std::vector<int> GameToLuaInterface::GetAdvantureBuffs() {
    return ToList(Ask("Game.GetAdvantureBuffs"), SIZE_MAX, Util::Int);
}

std::vector<int> GameToLuaInterface::GetTeamBuffIDs(const std::vector<int>& raceIds) {
    // The argument table is built before Ask can look for a VM, so the check has to come first
    // here.
    if (!IsVmRunning()) return {};
    return ToList(Ask("BuffManagerManager.GetTeamBuffIDs", {ListToTable(raceIds)}), kListLimit, Util::Int);
}

std::vector<int> GameToLuaInterface::GetChallengeBuffIDs() {
    return ToList(Ask("ChallengeLevelManager.GetAllBuffIds"), kListLimit, Util::Int);
}

std::vector<std::string> GameToLuaInterface::GetBattleAwardBy(int index) {
    return ToList(Ask("PlayerInfo.GetBattleAwardBy", {index}), kListLimit, &lua::ScriptValue::ToText);
}

bool GameToLuaInterface::AskBool(std::string_view function, Arguments args) {
    return Ask(function, args).value_or(false).AsBool();
}

int GameToLuaInterface::AskInt(std::string_view function, Arguments args) {
    // Cuts toward zero before the conversion: 3.9 gives 3 and -3.9 gives -3.
    return Util::Int(std::trunc(Ask(function, args).value_or(0).AsNumber()));
}

float GameToLuaInterface::AskFloat(std::string_view function, Arguments args) {
    return static_cast<float>(Ask(function, args).value_or(0).AsNumber());
}

std::string GameToLuaInterface::AskText(std::string_view function, Arguments args) {
    const lua::ScriptValue answer = Ask(function, args).value_or(nullptr);
    return answer.IsNil() ? "" : answer.AsText();
}

}  // namespace adit::script
