/*
 * Gives scripts the GlobalVariable table: constants, properties, functions and a long run of
 * static fields, each under the same name as its C++ member. ExportGlobalVariable first registers
 * TextDictionary, the map type behind bindPointMap, and then fills the table row by row. The kind
 * of registration matters more than the order of the rows: a Constant is handed over as a value,
 * while the other kinds are bound to the member itself through a template argument. The shared
 * state lives in core::GlobalVariable, not here.
 */
#include "api/exports.h"
#include "core/global_variable.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using G = core::GlobalVariable;
using TextDictionary = decltype(G::bindPointMap);

// Uses find and not the map's square brackets, because those would insert an empty entry for a key
// that is missing. A lookup of "a" in an empty map gives an empty optional and leaves Count at 0.
// A key that is stored with an empty text still gives a filled optional, so the two cases stay
// distinct. The text is copied out, so the result outlives a later Remove or Clear.
std::optional<std::string> Lookup(TextDictionary& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

// The exported type is deduced from bindPointMap, so a change to that field's type changes this
// class too, and the new type must still offer find, contains, erase by key and square brackets.
// Writing through the indexer adds a key or replaces its value: after writing "1" and then "2"
// under "a", Count is 1 and "a" reads "2". The first Remove("a") then answers true and a second
// one false, because erase reports how many entries went.
void ExportTextDictionary() {
    lua::Scope("Engine")
        .Class<TextDictionary>("TextDictionary")
        .Constructor<>()
        .Indexer([](TextDictionary& map, const std::string& key) { return Lookup(map, key); },
                 [](TextDictionary& map, const std::string& key, const std::string& value) { map[key] = value; })
        .Property("Count", [](TextDictionary& map) { return map.size(); })
        .Method("ContainsKey", [](TextDictionary& map, const std::string& key) { return map.contains(key); })
        .Method("Remove", [](TextDictionary& map, const std::string& key) { return map.erase(key) > 0; })
        .Method("Clear", [](TextDictionary& map) { map.clear(); });
}

}  // namespace

// The text in each row is the name that scripts look up, and the compiler does not check it
// against the member. Renaming a member breaks the build here, but changing only the text would go
// unnoticed until a script asks for the old name. Keep the spelling of the texts as it stands, odd
// ones included.
void ExportGlobalVariable() {
    // Comes before the table because bindPointMap, further down, is a field of this very type.
    ExportTextDictionary();

    // The scope has no name here, unlike the "Engine" scope that holds TextDictionary. The export
    // is kept in a local variable so that the rows below can be separate statements that all add
    // to the same class.
    lua::ClassExport<G> table = lua::Scope().Class<G>("GlobalVariable");
    // A Constant receives the member's value as an ordinary argument, read at the moment this line
    // runs. A change made to the member afterwards would not pass through this argument, so only
    // values that stay fixed belong in this group.
    table.Constant("ClientVersion_Number", G::ClientVersion_Number);
    table.Constant("ServerUrlType_Formal", G::ServerUrlType_Formal);
    table.Constant("ServerUrlType_Test", G::ServerUrlType_Test);
    table.Constant("ServerUrlType_Local", G::ServerUrlType_Local);
    // These four event names are passed as values, while the event names further down are
    // registered as static fields. When adding an event, choose the form that matches how its
    // member is declared.
    table.Constant("Event_Hotfix_Message", G::Event_Hotfix_Message);
    table.Constant("Event_Account_Message", G::Event_Account_Message);
    table.Constant("Event_GamePlay_EnterGame", G::Event_GamePlay_EnterGame);
    table.Constant("Event_ConnectSelectServer_Message", G::Event_ConnectSelectServer_Message);
    // These addresses are registered as properties, so a script reads them like values and does
    // not call them. The update addresses further down are plain static fields instead.
    table.StaticProperty<&G::ExtranetSelectServerUrl>("ExtranetSelectServerUrl");
    table.StaticProperty<&G::TestSelectServerUrl>("TestSelectServerUrl");
    table.StaticProperty<&G::EditorSelectServerUrl>("EditorSelectServerUrl");
    table.StaticProperty<&G::ExtranetNoticeUrl>("ExtranetNoticeUrl");
    table.StaticProperty<&G::TestNoticeUrl>("TestNoticeUrl");

    // Functions that scripts call. ClientVersion here is a function, while ClientVersion_Number
    // above is a constant, so the two are used differently in a script although their names are
    // close.
    table.Static<&G::ClientVersion>("ClientVersion");
    table.Static<&G::ConvertClientVersion>("ConvertClientVersion");
    table.Static<&G::GetServerType>("GetServerType");
    table.Static<&G::IsDebug>("IsDebug");
    table.Static<&G::GetSelectServerResUrl>("GetSelectServerResUrl");
    table.Static<&G::GetSelectServerUrl>("GetSelectServerUrl");
    table.Static<&G::GetNoticeUrl>("GetNoticeUrl");

    // From here on each row names a static variable through its address as a template argument.
    // The binding is thus to the variable and not to a value read while the table is being built,
    // so exporting early does not freeze what was in it at the time. The member must be static for
    // this, since there is no GlobalVariable object to read it from.
    table.StaticField<&G::GPS_ADID>("GPS_ADID");
    table.StaticField<&G::AndroidID>("AndroidID");
    table.StaticField<&G::AndroidCountry>("AndroidCountry");
    table.StaticField<&G::ExtranetUpdateUrl>("ExtranetUpdateUrl");
    table.StaticField<&G::ExtranetTestUpdateUrl>("ExtranetTestUpdateUrl");
    table.StaticField<&G::EditorUrlUpdateUrl>("EditorUrlUpdateUrl");
    table.StaticField<&G::enCrype>("enCrype");
    table.StaticField<&G::Resource_Server_GitRes>("Resource_Server_GitRes");
    table.StaticField<&G::Resource_Server_GitObbRes>("Resource_Server_GitObbRes");
    table.StaticField<&G::Resource_Builde_Path>("Resource_Builde_Path");
    table.StaticField<&G::g_fAssetKeepTime>("g_fAssetKeepTime");
    table.StaticField<&G::isResourcePath>("isResourcePath");
    // BShake and BBloom are each followed by a field with a key_ name. All four are registered
    // independently, so assigning one of them does nothing to its neighbour here.
    table.StaticField<&G::BShake>("BShake");
    table.StaticField<&G::key_shake>("key_shake");
    table.StaticField<&G::BBloom>("BBloom");
    table.StaticField<&G::key_bloom>("key_bloom");
    table.StaticField<&G::isEncodeTable>("isEncodeTable");
    table.StaticField<&G::HudTextName>("HudTextName");
    table.StaticField<&G::ANIM_CROSS_TIME>("ANIM_CROSS_TIME");
    table.StaticField<&G::TIMER_GROUP_LOOPPARTICLE>("TIMER_GROUP_LOOPPARTICLE");
    table.StaticField<&G::JIHUO_Buff_ID>("JIHUO_Buff_ID");
    // The three PCT_CHANGE fields differ only in their endings, and the rows do not run in numeric
    // order. Check the ending in both the member and the text when editing, since a mix-up between
    // them would still compile.
    table.StaticField<&G::PCT_CHANGE_100>("PCT_CHANGE_100");
    table.StaticField<&G::PCT_CHANGE_1000>("PCT_CHANGE_1000");
    table.StaticField<&G::PCT_CHANGE_1>("PCT_CHANGE_1");
    table.StaticField<&G::TIME_CHANGE>("TIME_CHANGE");
    table.StaticField<&G::METRE_CHANGE>("METRE_CHANGE");
    table.StaticField<&G::UNIT_WEAPON_INDEX>("UNIT_WEAPON_INDEX");
    // The only row here whose type is the map registered as TextDictionary, so lookups, Count and
    // Remove on it run through the functions above.
    table.StaticField<&G::bindPointMap>("bindPointMap");
    table.StaticField<&G::TRIGGER_BASE>("TRIGGER_BASE");
    table.StaticField<&G::UNIT_COMMON_BASE>("UNIT_COMMON_BASE");
    table.StaticField<&G::UNIT_COMMON_BASE_UI>("UNIT_COMMON_BASE_UI");
    table.StaticField<&G::UNIT_POINT>("UNIT_POINT");
    table.StaticField<&G::UNIT_HEAD_TEXT>("UNIT_HEAD_TEXT");
    table.StaticField<&G::UNIT_HEAD_BLOODBAR>("UNIT_HEAD_BLOODBAR");
    table.StaticField<&G::UNIT_HEAD_RAGEBAR>("UNIT_HEAD_RAGEBAR");
    table.StaticField<&G::UNIT_HEAD_TITLE>("UNIT_HEAD_TITLE");
    table.StaticField<&G::UNIT_HEAD_NAME>("UNIT_HEAD_NAME");
    table.StaticField<&G::UNIT_HEAD_NAME_BG>("UNIT_HEAD_NAME_BG");
    table.StaticField<&G::UNIT_HEAD_GUIDICON>("UNIT_HEAD_GUIDICON");
    table.StaticField<&G::UNIT_HEAD_TAG>("UNIT_HEAD_TAG");
    table.StaticField<&G::MapClik_Effect_Res1>("MapClik_Effect_Res1");
    table.StaticField<&G::MapClik_Effect_Res2>("MapClik_Effect_Res2");
    table.StaticField<&G::Enemy_Find_Enemy_Effect_res>("Enemy_Find_Enemy_Effect_res");
    table.StaticField<&G::Lader_Foot_effect>("Lader_Foot_effect");
    table.StaticField<&G::firend_Foot_effect>("firend_Foot_effect");
    table.StaticField<&G::Battle_guid_effect>("Battle_guid_effect");
    // This group of nine is matched in part by the group that ends in _OLD below. Both sets are
    // registered in full, so a script chooses one by name and nothing here translates between
    // them.
    table.StaticField<&G::UNIT_DEFAULT_POINT>("UNIT_DEFAULT_POINT");
    table.StaticField<&G::UNIT_HEAD_POINT>("UNIT_HEAD_POINT");
    table.StaticField<&G::UNIT_BODY_POINT>("UNIT_BODY_POINT");
    table.StaticField<&G::UNIT_L_WEAPON_POINT>("UNIT_L_WEAPON_POINT");
    table.StaticField<&G::UNIT_R_WEAPON_POINT>("UNIT_R_WEAPON_POINT");
    table.StaticField<&G::UNIT_L_Hand_POINT>("UNIT_L_Hand_POINT");
    table.StaticField<&G::UNIT_R_Hand_POINT>("UNIT_R_Hand_POINT");
    table.StaticField<&G::UNIT_L_Foot_POINT>("UNIT_L_Foot_POINT");
    table.StaticField<&G::UNIT_R_Foot_POINT>("UNIT_R_Foot_POINT");
    // Eight fields, each the partner of a row above with the same name but without _OLD.
    // UNIT_DEFAULT_POINT is the one that has no partner here. When a point is added to one set,
    // decide whether the other needs it as well.
    table.StaticField<&G::UNIT_HEAD_POINT_OLD>("UNIT_HEAD_POINT_OLD");
    table.StaticField<&G::UNIT_BODY_POINT_OLD>("UNIT_BODY_POINT_OLD");
    table.StaticField<&G::UNIT_L_WEAPON_POINT_OLD>("UNIT_L_WEAPON_POINT_OLD");
    table.StaticField<&G::UNIT_R_WEAPON_POINT_OLD>("UNIT_R_WEAPON_POINT_OLD");
    table.StaticField<&G::UNIT_L_Hand_POINT_OLD>("UNIT_L_Hand_POINT_OLD");
    table.StaticField<&G::UNIT_R_Hand_POINT_OLD>("UNIT_R_Hand_POINT_OLD");
    table.StaticField<&G::UNIT_L_Foot_POINT_OLD>("UNIT_L_Foot_POINT_OLD");
    table.StaticField<&G::UNIT_R_Foot_POINT_OLD>("UNIT_R_Foot_POINT_OLD");
    // The weapon rows of this set do not mirror the UNIT_ rows. The side comes last, as in
    // V_WEAPON_POINT_LOGIC_L, and there is also a V_WEAPON_POINT with no side at all, so a name
    // cannot be derived from the other set by swapping the prefix.
    table.StaticField<&G::V_WEAPON_POINT>("V_WEAPON_POINT");
    table.StaticField<&G::V_WEAPON_POINT_L>("V_WEAPON_POINT_L");
    table.StaticField<&G::V_WEAPON_POINT_LOGIC_L>("V_WEAPON_POINT_LOGIC_L");
    table.StaticField<&G::V_WEAPON_POINT_LOGIC_R>("V_WEAPON_POINT_LOGIC_R");
    table.StaticField<&G::V_UNIT_HEAD_POINT>("V_UNIT_HEAD_POINT");
    table.StaticField<&G::V_UNIT_FOOT_POINT>("V_UNIT_FOOT_POINT");
    table.StaticField<&G::V_UNIT_BODY_POINT>("V_UNIT_BODY_POINT");
    table.StaticField<&G::Resource_AssetBundle_Info_Name>("Resource_AssetBundle_Info_Name");
    table.StaticField<&G::Resource_AssetBundle_Depends_Name>("Resource_AssetBundle_Depends_Name");
    table.StaticField<&G::Resource_AssetBundle_Manager_Name>("Resource_AssetBundle_Manager_Name");
    table.StaticField<&G::Resource_AssetBundle_Res_Version_Name>("Resource_AssetBundle_Res_Version_Name");
    table.StaticField<&G::Resource_AssetBundle_Res_Notice>("Resource_AssetBundle_Res_Notice");
    table.StaticField<&G::Resource_AssetBundle_Install_Res_Version_Name>(
        "Resource_AssetBundle_Install_Res_Version_Name");
    table.StaticField<&G::Resource_AssetBundle_Res_Version>("Resource_AssetBundle_Res_Version");
    table.StaticField<&G::Resource_AssetBundle_Other_Res_Version_PreName>(
        "Resource_AssetBundle_Other_Res_Version_PreName");
    table.StaticField<&G::Resource_AssetBundle_FixUpdate_Version_Name>("Resource_AssetBundle_FixUpdate_Version_Name");
    table.StaticField<&G::Resource_Server_TxtRes>("Resource_Server_TxtRes");
    table.StaticField<&G::Resource_Notice_Res>("Resource_Notice_Res");
    // Event names from here to the end are fields, so scripts can refer to the same member that
    // C++ code uses instead of repeating its value. A new event needs a row of its own, since
    // nothing here walks the members of GlobalVariable.
    table.StaticField<&G::Event_skill_unit_buffend_Poisoning>("Event_skill_unit_buffend_Poisoning");
    table.StaticField<&G::Event_skill_unit_buffend_Frozen>("Event_skill_unit_buffend_Frozen");
    table.StaticField<&G::Event_skill_unit_BuffType_Burning_add>("Event_skill_unit_BuffType_Burning_add");
    table.StaticField<&G::Event_unit_die>("Event_unit_die");
    table.StaticField<&G::Event_skill_buff_add>("Event_skill_buff_add");
    table.StaticField<&G::Event_skill_Crit>("Event_skill_Crit");
    table.StaticField<&G::Event_skill_miss>("Event_skill_miss");
    table.StaticField<&G::Event_Talk_end>("Event_Talk_end");
    table.StaticField<&G::Event_StartPlotMovie_end>("Event_StartPlotMovie_end");
    table.StaticField<&G::Event_Show_stage>("Event_Show_stage");
    table.StaticField<&G::Event_openBox>("Event_openBox");
    table.StaticField<&G::Event_saveunit>("Event_saveunit");
    table.StaticField<&G::Event_Machine_Dizzy>("Event_Machine_Dizzy");
    table.StaticField<&G::Event_stealItem>("Event_stealItem");
    table.StaticField<&G::Event_patrol_find_monster>("Event_patrol_find_monster");
    table.StaticField<&G::Event_Instance_Unit>("Event_Instance_Unit");
    table.StaticField<&G::Event_npc_create>("Event_npc_create");
    table.StaticField<&G::Event_trigger_landMine>("Event_trigger_landMine");
    table.StaticField<&G::Event_profession_thief_kill_enemy>("Event_profession_thief_kill_enemy");
    table.StaticField<&G::Event_profession_ninja_damage>("Event_profession_ninja_damage");
    table.StaticField<&G::Event_profession_ninja_damage_unit>("Event_profession_ninja_damage_unit");
    table.StaticField<&G::Event_profession_skill_success>("Event_profession_skill_success");
    table.StaticField<&G::Event_trigger_active>("Event_trigger_active");
    table.StaticField<&G::Event_playSkill>("Event_playSkill");
    table.StaticField<&G::Event_ChangeModelComponent>("Event_ChangeModelComponent");
    table.StaticField<&G::Event_LoadingUITip>("Event_LoadingUITip");
    table.StaticField<&G::Event_LoadingProgressbar>("Event_LoadingProgressbar");
    table.StaticField<&G::Event_BattleEnd>("Event_BattleEnd");
    table.StaticField<&G::Event_HttpError>("Event_HttpError");
    table.StaticField<&G::Event_SocketError>("Event_SocketError");
    table.StaticField<&G::Event_LoadingProgressbarAutoAdd>("Event_LoadingProgressbarAutoAdd");
    table.StaticField<&G::Event_UIDrag_Start>("Event_UIDrag_Start");
    table.StaticField<&G::Event_UIDrag_End>("Event_UIDrag_End");
    // Three of the connection events exist twice, plain and with _Chat at the end: ConnetOk,
    // SocketError and CloseWaitLoading. They are separate fields, so a script has to name the one
    // for the connection it means. The plain SocketError row stands a little higher up.
    table.StaticField<&G::Event_ConnetOk>("Event_ConnetOk");
    table.StaticField<&G::Event_CloseWaitLoading>("Event_CloseWaitLoading");
    table.StaticField<&G::Event_ConnetOk_Chat>("Event_ConnetOk_Chat");
    table.StaticField<&G::Event_SocketError_Chat>("Event_SocketError_Chat");
    table.StaticField<&G::Event_CloseWaitLoading_Chat>("Event_CloseWaitLoading_Chat");
    table.StaticField<&G::Event_battle_seccess>("Event_battle_seccess");
    table.StaticField<&G::Event_battle_fail>("Event_battle_fail");
    table.StaticField<&G::Event_battle_ProfessionDrop>("Event_battle_ProfessionDrop");
    table.StaticField<&G::Event_battle_ProfessionDropDec>("Event_battle_ProfessionDropDec");
    // The Inter and Reward families overlap but are not equal. Opened, Closed, Clicked and
    // ShowFailed occur in both, while ADReady, LoadFailed and AdShowSucceeded occur only under
    // Inter.
    table.StaticField<&G::Event_Ad_Inter_ADReady>("Event_Ad_Inter_ADReady");
    table.StaticField<&G::Event_Ad_Inter_LoadFailed>("Event_Ad_Inter_LoadFailed");
    table.StaticField<&G::Event_Ad_Inter_AdOpened>("Event_Ad_Inter_AdOpened");
    table.StaticField<&G::Event_Ad_Inter_AdClosed>("Event_Ad_Inter_AdClosed");
    table.StaticField<&G::Event_Ad_Inter_AdShowSucceeded>("Event_Ad_Inter_AdShowSucceeded");
    table.StaticField<&G::Event_Ad_Inter_AdClicked>("Event_Ad_Inter_AdClicked");
    table.StaticField<&G::Event_Ad_Inter_AdShowFailed>("Event_Ad_Inter_AdShowFailed");
    // Started, Ended and Rewarded occur only in this family. It has no ready event among these
    // rows, but a script can ask whether a rewarded ad is ready through IsLoadAD.
    table.StaticField<&G::Event_Ad_Reward_AdOpened>("Event_Ad_Reward_AdOpened");
    table.StaticField<&G::Event_Ad_Reward_AdClosed>("Event_Ad_Reward_AdClosed");
    table.StaticField<&G::Event_Ad_Reward_AdStarted>("Event_Ad_Reward_AdStarted");
    table.StaticField<&G::Event_Ad_Reward_AdEnded>("Event_Ad_Reward_AdEnded");
    table.StaticField<&G::Event_Ad_Reward_AdShowFailed>("Event_Ad_Reward_AdShowFailed");
    table.StaticField<&G::Event_Ad_Reward_AdClicked>("Event_Ad_Reward_AdClicked");
    table.StaticField<&G::Event_Ad_Reward_AdRewarded>("Event_Ad_Reward_AdRewarded");
    table.StaticField<&G::Event_Battle_Round>("Event_Battle_Round");
    table.StaticField<&G::Event_Battle_Round_Time>("Event_Battle_Round_Time");
    table.StaticField<&G::Event_Battle_Progress>("Event_Battle_Progress");
    table.StaticField<&G::Event_Force_Download>("Event_Force_Download");
    table.StaticField<&G::Event_Fly_Coin_Call_Back>("Event_Fly_Coin_Call_Back");
    table.StaticField<&G::Event_Skill_Slot_Drag_Back>("Event_Skill_Slot_Drag_Back");
    table.StaticField<&G::Event_BuildingClick>("Event_BuildingClick");
    table.StaticField<&G::Event_Checkpoint_Fight_Result>("Event_Checkpoint_Fight_Result");
    table.StaticField<&G::Event_BuildingLongPress>("Event_BuildingLongPress");
    table.StaticField<&G::Event_Download_Res_ERROR>("Event_Download_Res_ERROR");
    table.StaticField<&G::Event_Play_Ad_Finish>("Event_Play_Ad_Finish");
    table.StaticField<&G::Event_MovieClick>("Event_MovieClick");
    table.StaticField<&G::Event_Exchange_Team_Member>("Event_Exchange_Team_Member");
    table.StaticField<&G::Event_Update_Unit_Hp>("Event_Update_Unit_Hp");
    table.StaticField<&G::Event_Update_Unit_Energy>("Event_Update_Unit_Energy");
    table.StaticField<&G::Event_Enter_Battle>("Event_Enter_Battle");
    table.StaticField<&G::Event_Enter_Next_Battle>("Event_Enter_Next_Battle");
}

}  // namespace adit::api
