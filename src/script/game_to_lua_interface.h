/*
 * Joins host code to script functions by name. A call hands a module, a function and its arguments
 * to Util::CallMethod through Tell and brings nothing back; a query gives one dotted name to a
 * helper that converts the first result. The class declares no state, so the effect depends on the
 * VM that runs at that moment. The names are plain text matched at run time: when a script
 * function is renamed, its text here must change too, and the compiler will not notice a mismatch.
 */
#pragma once

#include "core/singleton.h"
#include "script/util.h"

namespace adit::script {

/// One operation for each script function that the host knows by name.
///
/// While no VM runs, a call does nothing and a query gives its empty value. A function that the VM lacks is an error,
/// and so is an answer of the wrong type; but a query for a text takes nil for none.
class GameToLuaInterface : public core::Singleton<GameToLuaInterface> {
public:
    static constexpr std::string_view MainActivityName = "com.veyrun.agent.android.MainActivity";

    // Calls.
    void CheckResourceOK() { Tell("UpdateLogic", "CheckResourceOK"); }
    void ShowClientUpTip(int state) { Tell("UpdateLogic", "ClientVersionTip", state); }
    void CheckHttpError(std::string_view info) { Tell("UpdateLogic", "CheckHttpError", info); }
    // Goes to a script function of its own, apart from CheckHttpError, though both take one text.
    void CheckHttpErrorData(std::string_view info) { Tell("UpdateLogic", "CheckHttpErrorData", info); }
    void LoadDataOK() { Tell("UpdateLogic", "LoadDataOK"); }
    void ShowLoading() { Tell("Game", "ShowLoading"); }
    void ShowLoading2() { Tell("Game", "ShowLoading2"); }
    // The script function is CloseLoading2; no operation here calls one named CloseLoading.
    void CloseLoading() { Tell("Game", "CloseLoading2"); }
    void CloseAllPanel() { Tell("Game", "CloseAllPanel"); }
    void ChangeMainOK() { Tell("Game", "ChangeMainOK"); }
    void ShowMessageBoxTip(std::string_view info) { Tell("Game", "ShowMessageBoxTip", info); }
    void GotoCurrentHeroInfo() { Tell("HerolistUI", "GotoCurrentInfo"); }
    void ShowPlotMovie() { Tell("Game", "ShowPlotMovie"); }
    void ShowLogin() { Tell("Game", "ShowLogin"); }
    // The scripts get the engine handle itself as the argument, not an id or a name.
    void OnCenterOver(const engine::Handle<engine::SceneObject>& object) {
        Tell("SkillCultivationUI", "OnCenterOver", object);
    }
    void PopWord(std::string_view info, int type) { Tell("Game", "PopWord", info, type); }
    void EliteCloseTip() { Tell("WorldMapUI", "EliteCloseTip"); }
    // The script name is AddGlodNum, and has to keep that spelling for as long as the scripts use
    // it.
    void AddGoldNum(int num) { Tell("BattleUI", "AddGlodNum", num); }
    // Passes an item's id, although the script function's name ends in Num.
    void AddDropItem(int id) { Tell("BattleUI", "AddDropItemNum", id); }
    void SetWorldMapTipState(bool state) { Tell("WorldMapTipUI", "SetTipState", state); }
    void SetBattleSceneID(int id) { Tell("Game", "SetBattleSceneID", id); }
    void CheckDataOK() { Tell("LoginManager", "CheckDataOK"); }
    void ShowBossWarning(int id) { Tell("BattleUI", "ShowBossWarning", id); }
    // Sends the same id to two modules, BattleUI first and then BattlePVPUI, so both need a
    // function of this name.
    void ShowBossProgressBar(int id);
    void SetHeroState(int uid, int state) { Tell("BattleUI", "SetHeroState", uid, state); }
    // This overload runs ShowHero with a uid; the one without arguments runs ShowHeroHead. Adding
    // or dropping the argument therefore changes which script function runs.
    void ShowHeroHead(int uid) { Tell("BattleUI", "ShowHero", uid); }
    void ShowMiniGameRacingMainUI() { Tell("Game", "MiniGameRacingMainUI"); }
    void ShowMiniGameQuestGroundUI() { Tell("Game", "MiniGameQuestGroundUI"); }
    void ShowMinerGameUI() { Tell("Game", "MinerGameUI"); }
    void ShowMiniGameQuestMainUI() { Tell("Game", "MiniGameQuestMainUI"); }
    void ShowMiniGameFurnitureStackingMenuUI() { Tell("Game", "MiniGameFurnitureStackingMenuUI"); }
    void ShowMiniGameFurnitureStackingMainUI() { Tell("Game", "MiniGameFurnitureStackingMainUI"); }
    void ShowHeroHead() { Tell("BattleUI", "ShowHeroHead"); }
    void ShowMissSkill(float cd) { Tell("BattleUI", "ShowMissSkill", cd); }
    void SDKInitCallBack(int result) { Tell("SDKManager", "InitCallBack", result); }
    void SDKSwitchAccountCallBack(int result, const lua::ScriptTable& userInfo) {
        Tell("SDKManager", "SwitchAccountCallBack", result, userInfo);
    }
    void SDKExitCallBack() { Tell("SDKManager", "ExitCallBack"); }
    // Unlike the SDK callbacks around it, this one has the same name on the script side as here.
    void PayCallBackIAP(int result, const lua::ScriptTable& payInfo) {
        Tell("SDKManager", "PayCallBackIAP", result, payInfo);
    }
    void SDKLoginCallBack(int result, const lua::ScriptTable& userInfo) {
        Tell("SDKManager", "LoginCallBack", result, userInfo);
    }
    // Reaches the same LoginCallBack as SDKLoginCallBack, but with the user info as JSON text in
    // place of a table, so the script function has to accept both forms.
    void SDKLoginCallBackJson(int result, std::string_view json) { Tell("SDKManager", "LoginCallBack", result, json); }
    // The result is dropped: LogoutCallBack gets no argument, whatever the caller passes.
    void SdkLogoutCallBack(int /*result*/) { Tell("SDKManager", "LogoutCallBack"); }
    void SDKInvalidCallBack() { Tell("SDKManager", "InvalidCallBack"); }
    void UpdateLogic() { Tell("Game", "UpdateLogic"); }
    void LogToServer(int logLv, std::string_view str) { Tell("Game", "LogToServer", logLv, str); }
    // The arguments reach the script in the order of the parameters: platform type, times, time
    // consumed, then the JSON text.
    void OrderRetry(int platformType, int times, int consumeTime, std::string_view jsonStr) {
        Tell("XJ_MainUI", "OrderRetry", platformType, times, consumeTime, jsonStr);
    }
    void SendBq(std::string_view eventName, std::string_view eventValue) {
        Tell("Game", "BQSendEvent_C", eventName, eventValue);
    }
    // The script side is PlayerInfo's MC2S_QZCollectCoins, so a search of the scripts for the
    // host's name finds nothing.
    void SendCollectCoin(int count) { Tell("PlayerInfo", "MC2S_QZCollectCoins", count); }
    void SetRealBattleStart(bool isPos) { Tell("Game", "SetRealBattleStart", isPos); }
    void ShowBattlefieldUI() { Tell("Game", "ShowBattlefieldUI"); }
    void SendMultiplayMsg(float angle) { Tell("QZ_BattlefieldUI", "MC2S_QZSendMutiplayCtrData", angle); }
    // The script function is OnLevelLoaded, without "Was"; the three operations after it use the
    // same name on both sides. All four pass the config id first and the level's name second.
    void OnLevelWasLoaded(int configId, std::string_view name) { Tell("Game", "OnLevelLoaded", configId, name); }
    void OnLevelWillUnload(int configId, std::string_view name) { Tell("Game", "OnLevelWillUnload", configId, name); }
    void OnLevelWasUnloaded(int configId, std::string_view name) { Tell("Game", "OnLevelWasUnloaded", configId, name); }
    void BeforeLevelUnloaded(int configId, std::string_view name) {
        Tell("Game", "BeforeLevelUnloaded", configId, name);
    }
    // The script function is UpdateBossUp. The arguments go by position, and all four are ints, so
    // a swapped pair would compile and show up only as wrong values.
    void UpdateBossHp(int cur, int max, int damageTake, int bossStep) {
        Tell("BattleUI", "UpdateBossUp", cur, max, damageTake, bossStep);
    }
    void UpdateBossBuff(int buffId, int updateFlag) { Tell("BattleUI", "UpdateBossBuff", buffId, updateFlag); }
    void LoginByFB() {}
    void OnEscClicked() { Tell("Game", "OnEscClicked"); }
    // Four texts follow the id, and they too are told apart by position alone: type, platform id,
    // position id, platform description.
    void HandleAdvertEvent(int eventId, std::string_view adType, std::string_view adPlatformId,
                           std::string_view positionId, std::string_view platformDesc) {
        Tell("SDKManager", "HandleAdvertEvent", eventId, adType, adPlatformId, positionId, platformDesc);
    }
    void GetRechargeListBack(std::string_view json) { Tell("SDKManager", "GetRechargeListBack", json); }
    // Hands over a finished script table, where GetRechargeListBack passes JSON text; each has its
    // own script function.
    void GetRechargeListBackGp(const lua::ScriptTable& products) {
        Tell("SDKManager", "GetRechargeListBackGp", products);
    }

    // Queries. But for GetAdvantureBuffs, a list has at most ten items.
    std::string LuaDebugTraceback() { return AskText("debug.traceback"); }
    // False also stands for "no VM runs", so a caller cannot tell that from a script's no.
    bool HaveSeverStageData(int id) { return AskBool("Game.HaveSeverStageData", {id}); }
    bool BAddProfessionNum(int type) { return AskBool("BattleUI.BAddProfessionNum", {type}); }
    int GetReplayBattleID() { return AskInt("Game.GetReplayBattleID"); }
    /// Runs the function twice, and answers with what the second call returns.
    int GetReplaySeed();
    std::vector<int> GetAdvantureBuffs();
    int GetProfessionSkillEnValue(int eid) { return AskInt("Game.GetProfessionSkillEnValue", {eid}); }
    // Asks GetProfessionSkillValue1, with the digit at the end.
    int GetProfessionSkillValue(int eid) { return AskInt("Game.GetProfessionSkillValue1", {eid}); }
    // Comes from PlayerInfo.GetID, while GetPlayerID asks Game.GetPlayerID; the two are separate
    // script functions, so do not swap them.
    int GetMyServerID() { return AskInt("PlayerInfo.GetID"); }
    std::vector<int> GetTeamBuffIDs(const std::vector<int>& raceIds);
    std::vector<int> GetChallengeBuffIDs();
    int GetPlayerID() { return AskInt("Game.GetPlayerID"); }
    std::string GetPlayerName() { return AskText("Game.GetPlayerName"); }
    int GetPlayerLevel() { return AskInt("Game.GetPlayerLevel"); }
    // Asks PlayerInfo.LoadDataOK, which is not the UpdateLogic function that LoadDataOK() calls.
    // It reads false while no VM runs, so a caller that polls it keeps waiting until the scripts
    // can answer.
    bool GetLoadServerDataCompleted() { return AskBool("PlayerInfo.LoadDataOK"); }
    std::vector<std::string> GetBattleAwardBy(int index);
    // A text, not a number: with no VM it is "", not "0", so check for that before parsing it.
    std::string GetCoinNumberByClickGround() { return AskText("PlayerInfo.GetCoinNumberByClickGround"); }
    std::string GetLanguageType() { return AskText("Game.GetLanguageType"); }
    float GetBannerHeight() { return AskFloat("SDKManager.GetBannerHeight"); }
    // A global script function with no module before it, unlike GetBannerHeight, which lives in
    // SDKManager.
    std::string GetBannerID() { return AskText("GetBannerID"); }
    float GetAutoAddProgress() { return AskFloat("VQ_LoadingUI.GetAutoAddProgress"); }
    float GetLoadSceneSliderStartValue() { return AskFloat("Game.GetLoadSceneSliderStartValue"); }
    // Gives "", not the text id, while no VM runs or when the script returns nil.
    std::string GetTranslateText(std::string_view textId) { return AskText("Game.GetTranslateText", {textId}); }

private:
    using Arguments = std::initializer_list<lua::ScriptValue>;

    // Static and variadic, so an operation can pass its arguments in their own types; whatever
    // CallMethod returns is dropped.
    template <class... Args>
    static void Tell(std::string_view module, std::string_view function, const Args&... args) {
        Util::CallMethod(module, function, args...);
    }

    // With no VM these four give false, 0, 0 and "". AskInt cuts a fraction off toward zero, and
    // AskText alone also accepts a nil answer.
    static bool AskBool(std::string_view function, Arguments args = {});
    static int AskInt(std::string_view function, Arguments args = {});
    static float AskFloat(std::string_view function, Arguments args = {});
    static std::string AskText(std::string_view function, Arguments args = {});
};

}  // namespace adit::script
