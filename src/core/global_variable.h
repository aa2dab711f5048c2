#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace adit::core {

/// The client's constants, and the process-wide values that it shares with the scripts, which may overwrite any of
/// them. Most exist only for the scripts.
struct GlobalVariable {
    static GlobalVariable& Instance();

    GlobalVariable();

    static constexpr int32_t ClientVersion_Number = 1210000;
    static constexpr int32_t ServerUrlType_Formal = 0;
    static constexpr int32_t ServerUrlType_Test = 1;
    static constexpr int32_t ServerUrlType_Local = 2;

    static constexpr int32_t Event_Hotfix_Message = 9000;
    static constexpr int32_t Event_Account_Message = 9001;
    static constexpr int32_t Event_GamePlay_EnterGame = 9002;
    static constexpr int32_t Event_ConnectSelectServer_Message = 9003;

    // Addresses from the settings. The caller appends the query value.
    static std::string ExtranetSelectServerUrl();
    static std::string TestSelectServerUrl();
    static std::string EditorSelectServerUrl() { return TestSelectServerUrl(); }
    static std::string ExtranetNoticeUrl();
    static std::string TestNoticeUrl();

    static std::string ClientVersion() { return ConvertClientVersion(ClientVersion_Number); }
    static std::string ConvertClientVersion(int32_t number);
    static int32_t GetServerType() { return ServerUrlType_Formal; }

    /// True only in the editor, and not in a development build on a device.
    static bool IsDebug();

    static std::string GetSelectServerResUrl();
    static std::string GetSelectServerUrl() { return ExtranetSelectServerUrl(); }
    static std::string GetNoticeUrl() { return ExtranetNoticeUrl(); }

    // The device's identity. The scripts fill it in.
    std::string GPS_ADID;
    std::string AndroidID;
    std::string AndroidCountry = "US";

    // These start as the settings have them.
    std::string ExtranetUpdateUrl;
    std::string ExtranetTestUpdateUrl;
    std::string EditorUrlUpdateUrl;
    int32_t enCrype;
    std::string Resource_Server_GitRes;
    std::string Resource_Server_GitObbRes;
    std::string Resource_Builde_Path;

    // Switches and factors.
    float g_fAssetKeepTime = 30.0f;
    bool isResourcePath = true;
    bool BShake = true;
    std::string key_shake = "shake";
    bool BBloom = true;
    std::string key_bloom = "bloom";
    bool isEncodeTable = true;
    std::string HudTextName = "eff_ui_HudText_effectpkg";
    float ANIM_CROSS_TIME = 0.1f;
    int32_t TIMER_GROUP_LOOPPARTICLE = 501;
    int32_t JIHUO_Buff_ID = 200105;
    float PCT_CHANGE_100 = 0.01f;
    float PCT_CHANGE_1000 = 0.001f;
    float PCT_CHANGE_1 = 0.0001f;
    float TIME_CHANGE = 0.1f;
    float METRE_CHANGE = 0.1f;
    int32_t UNIT_WEAPON_INDEX = 0;
    std::map<std::string, std::string> bindPointMap;

    // Assets and models.
    std::string TRIGGER_BASE = "eff_terrain_trigger_effectpkg";
    std::string UNIT_COMMON_BASE = "modelbase_modelpkg";
    std::string UNIT_COMMON_BASE_UI = "modelbaseui_modelpkg";
    std::string UNIT_POINT = "point_modelpkg";
    std::string UNIT_HEAD_TEXT = "Text";
    std::string UNIT_HEAD_BLOODBAR = "BloodBar";
    std::string UNIT_HEAD_RAGEBAR = "RageBar";
    std::string UNIT_HEAD_TITLE = "Title";
    std::string UNIT_HEAD_NAME = "Name";
    std::string UNIT_HEAD_NAME_BG = "BG";
    std::string UNIT_HEAD_GUIDICON = "GuidIcon";
    std::string UNIT_HEAD_TAG = "Tag";
    std::string MapClik_Effect_Res1 = "st_007_mapclick1_effectpkg";
    std::string MapClik_Effect_Res2 = "st_007_mapclick2_effectpkg";
    std::string Enemy_Find_Enemy_Effect_res = "st_010_tanhao_effectpkg";
    std::string Lader_Foot_effect = "st_008_duizhang_effectpkg";
    std::string firend_Foot_effect = "st_008_duiyou_effectpkg";
    std::string Battle_guid_effect = "st_011_daoxiang_effectpkg";

    // Bones and attachment points.
    std::string UNIT_DEFAULT_POINT;
    std::string UNIT_HEAD_POINT = "Bip001 Head";
    std::string UNIT_BODY_POINT = "Bip001 Spine1";
    std::string UNIT_L_WEAPON_POINT = "Bip001 W_Lhand";
    std::string UNIT_R_WEAPON_POINT = "Bip001 W_Rhand";
    std::string UNIT_L_Hand_POINT = "Bip001 L Hand";
    std::string UNIT_R_Hand_POINT = "Bip001 R Hand";
    std::string UNIT_L_Foot_POINT = "Bip001 L Foot";
    std::string UNIT_R_Foot_POINT = "Bip001 R Foot";
    std::string UNIT_HEAD_POINT_OLD = "Head";
    std::string UNIT_BODY_POINT_OLD = "Spine1";
    std::string UNIT_L_WEAPON_POINT_OLD = "W_Lhand";
    std::string UNIT_R_WEAPON_POINT_OLD = "W_Rhand";
    std::string UNIT_L_Hand_POINT_OLD = "L Hand";
    std::string UNIT_R_Hand_POINT_OLD = "R Hand";
    std::string UNIT_L_Foot_POINT_OLD = "L Foot";
    std::string UNIT_R_Foot_POINT_OLD = "R Foot";
    std::string V_WEAPON_POINT = "tag01";
    std::string V_WEAPON_POINT_L = "tag01_L";
    std::string V_WEAPON_POINT_LOGIC_L = "wLeft";
    std::string V_WEAPON_POINT_LOGIC_R = "wRight";
    std::string V_UNIT_HEAD_POINT = "point_tou";
    std::string V_UNIT_FOOT_POINT = "point_jiao";
    std::string V_UNIT_BODY_POINT = "point_xiong";

    // Resource files.
    std::string Resource_AssetBundle_Info_Name = "Version/ResourceData.bytes";
    std::string Resource_AssetBundle_Depends_Name = "ResBundle/Depends.assetbundle";
    std::string Resource_AssetBundle_Manager_Name = "PackageManager.txt";
    std::string Resource_AssetBundle_Res_Version_Name = "Version/Res_Version.bytes";
    std::string Resource_AssetBundle_Res_Notice = "notice.bytes";
    std::string Resource_AssetBundle_Install_Res_Version_Name = "Version/Install_Res_Version.bytes";
    std::string Resource_AssetBundle_Res_Version = "0.0.0";
    std::string Resource_AssetBundle_Other_Res_Version_PreName = "Version/Other_Res_Version_";
    std::string Resource_AssetBundle_FixUpdate_Version_Name = "FixUpdate.bytes";
    std::string Resource_Server_TxtRes = "../../Common/Out/Client/";
    std::string Resource_Notice_Res = "../../Common/Notice/notice.bytes";

    // Named script events.
    std::string Event_skill_unit_buffend_Poisoning = "EBuffType_PoisoningEndBigEffect";
    std::string Event_skill_unit_buffend_Frozen = "Event_skill_unit_buffend_Frozen";
    std::string Event_skill_unit_BuffType_Burning_add = "Event_skill_unit_BuffType_Burning_add";
    std::string Event_unit_die = "UnitDie";
    std::string Event_skill_buff_add = "buff_add";
    std::string Event_skill_Crit = "damage_crit";
    std::string Event_skill_miss = "missevent";
    std::string Event_Talk_end = "talk_End";
    std::string Event_StartPlotMovie_end = "Movie_End";
    std::string Event_Show_stage = "worldmapshow";
    std::string Event_openBox = "openBox";
    std::string Event_saveunit = "saveunit";
    std::string Event_Machine_Dizzy = "Machine_Dizzy";
    std::string Event_stealItem = "stealitem";
    std::string Event_patrol_find_monster = "patrol_find_monster";
    std::string Event_Instance_Unit = "InstanceUnitok";
    std::string Event_npc_create = "npc_create";
    std::string Event_trigger_landMine = "trigger_land";
    std::string Event_profession_thief_kill_enemy = "thiefkill";
    std::string Event_profession_ninja_damage = "ninja_damage";
    std::string Event_profession_ninja_damage_unit = "ninja_damage_unit";
    std::string Event_profession_skill_success = "profession_skill_success";
    std::string Event_trigger_active = "trigger_active";
    std::string Event_playSkill = "playskill";
    std::string Event_ChangeModelComponent = "change_model_component";

    // Event ids. They share the bus with the message ids, and so lie above the highest of those.
    int32_t Event_LoadingUITip = 10001;
    int32_t Event_LoadingProgressbar = 10002;
    int32_t Event_BattleEnd = 10003;
    int32_t Event_HttpError = 10004;
    int32_t Event_SocketError = 10005;
    int32_t Event_LoadingProgressbarAutoAdd = 10006;
    int32_t Event_UIDrag_Start = 10050;
    int32_t Event_UIDrag_End = 10051;
    int32_t Event_ConnetOk = 10100;
    int32_t Event_CloseWaitLoading = 10101;
    int32_t Event_ConnetOk_Chat = 10200;
    int32_t Event_SocketError_Chat = 10201;
    int32_t Event_CloseWaitLoading_Chat = 10202;
    int32_t Event_battle_seccess = 10500;
    int32_t Event_battle_fail = 10501;
    int32_t Event_battle_ProfessionDrop = 10502;
    int32_t Event_battle_ProfessionDropDec = 10503;
    int32_t Event_Ad_Inter_ADReady = 11050;
    int32_t Event_Ad_Inter_LoadFailed = 11051;
    int32_t Event_Ad_Inter_AdOpened = 11053;
    int32_t Event_Ad_Inter_AdClosed = 11054;
    int32_t Event_Ad_Inter_AdShowSucceeded = 11055;
    int32_t Event_Ad_Inter_AdClicked = 11056;
    int32_t Event_Ad_Inter_AdShowFailed = 11057;
    int32_t Event_Ad_Reward_AdOpened = 11058;
    int32_t Event_Ad_Reward_AdClosed = 11059;
    int32_t Event_Ad_Reward_AdStarted = 11060;
    int32_t Event_Ad_Reward_AdEnded = 11061;
    int32_t Event_Ad_Reward_AdShowFailed = 11062;
    int32_t Event_Ad_Reward_AdClicked = 11063;
    int32_t Event_Ad_Reward_AdRewarded = 11064;
    int32_t Event_Battle_Round = 11101;
    int32_t Event_Battle_Round_Time = 11102;
    int32_t Event_Battle_Progress = 11103;
    int32_t Event_Force_Download = 11104;
    int32_t Event_Fly_Coin_Call_Back = 11311;
    int32_t Event_Skill_Slot_Drag_Back = 11312;
    int32_t Event_BuildingClick = 11403;
    int32_t Event_Checkpoint_Fight_Result = 11404;
    int32_t Event_BuildingLongPress = 11405;
    int32_t Event_Download_Res_ERROR = 11420;
    int32_t Event_Play_Ad_Finish = 11428;
    int32_t Event_MovieClick = 12403;
    int32_t Event_Exchange_Team_Member = 20000;
    int32_t Event_Update_Unit_Hp = 40100;
    int32_t Event_Update_Unit_Energy = 40101;
    int32_t Event_Enter_Battle = 40102;
    int32_t Event_Enter_Next_Battle = 40103;
};

}  // namespace adit::core
