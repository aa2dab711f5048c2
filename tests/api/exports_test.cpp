/*
 * Pins the surface that the scripts see: which host classes exist, in which scope, and which
 * member names each one has. The first test walks the tables of a running VM and compares the
 * classes found with a list by scope. The second compares the registered class descriptions with
 * kMembers in both directions, then looks up the operations of LuaToGameInterface in the VM. The
 * last checks that scripts cannot construct the singletons. A new host class has to be entered
 * both in the first test's list and in kMembers, since each test reads only its own.
 */
#include <algorithm>
#include <set>
#include <sstream>

#include <gmock/gmock.h>

#include "base/text.h"
#include "lua/surface.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

// The names that the scripts call the host's own classes by, each class with its own members (not its bases'), and
// constants. A name changes here only when every script that uses it changes too.
constexpr std::string_view kMembers = R"(
LuaToGameInterface: m_loadingTimeStart m_GameloadingTimes ChannelId firebaseInited Init GetLoadingCostTime
    GetRestartTimes SetRestartTime IsDebug IsNeedSwitchConfig GetEditorState GetPublisherID GetPlatforID GetPlatformID
    GetPlatformType GetSdkInitResult Login LoginGuest Exit LoginFB Logout SwitchAccount ReportGameData
    BindPlatformAccount ChangeAccount SetIosKeyChainGuestID InitADSDK Agree LoadAD ShowAD IsLoadAD InitializeBannerAds
    LoadBanner ShowBanner HideBanner GetBannerLayout GetAdaptiveBannerHeight GetBannerInfo ShowTestAdView PlayAd BIEvent
    AFBIEvent TrackAd TrackLevel LogEventPurchase TrackProduct LogEventLogin TrackEventLoading logEventCompletedTutorial
    LogEventRegist FireBaseEvent SendCardBIMsg SendBIMsg GetAttributionJson GetAppsFlyerUid GetBISetID GetBIUserID
    SendTAEvent TALogin TALogout UpdateGameBIInfo SendBIMsgC SendEventToPlatform SendEventToFacebook GetDeviceName
    GetDeviceModelName GetUniqueId GetAndroidID GetGPSADID GetCountry LocalIPAddress GetClientIP GetNetStatus GetVersion
    GetDefaultLanguage Quit ClientUpdate RestartAndroid OpenEmail OpenEmailAndUser SendNotificationsMessage
    CancelNotificationsMessage showElva showFaq SetPlayerPrefs GetPlayerPrefs SetPlayerPrefsInt GetPlayerPrefsInt
    PlayerPrefsHasKey SerializePlayerPrefs SetBoolDic GetBoolDic ConnectServer SendMessage SetMessageEncryptkey
    SetNewConnect SetClientSessionState ConnectServer_Chat SendMessage_Chat SetMessageEncryptkey_Chat SetNewConnect_Chat
    SetClientSessionState_Chat FinalIPAddress PlayMusic StopMusic PlaySound StopSound PlayWorkerSound StopWorkerSound
    PauseAllSound ResumeAllSound StopAllSound AudioSetting AudioSettingVol SceneObjectIsNull SetMaterialColor
    SetAIHeroColor CombineMesh GetLayerIDByName SetParticleRendererLayer SetSystemCopyBuffer GetSystemCopyBuffer
    InitStoreIAP PayGoogle FinishProductItemGoogle Pay GetProductPrice GetProductPriceCurrencyCode GetPurchasePlatform
    InitPayProducts CheckNoComplateOrder FinishProductItem GetRechargeList GetStringLen LuaStringContents StringTrim
    StringSub Format MathAnd MathOR MathXOR NewGuid GetStringMD5 HashLuaNumberArray CompressString DecompressString
    Decompress GZipDecompress AddListIntItem IntListToLuaTabel StringListToLuaTabel StringToColor SetServerTime
    GetCurrentServerTime GetNowTicksByServerTime GetGMServerTime SetGMServerTime GetNowTicks GetNowString
    GetUtcNowString GetDateTimeStringBySeconds GetLocalDateTimeStringByUtcSeconds ParseDataTime GetDataTimeTicks
    Get1970Ticks GetSnowRandomID SendHttpPos_Bq SendHttpMessage SendHttpForGet CloseHttpManager SetUpdateUrl SetHostUrl
    GetBqServerUrl GetSelectServerUrl GetLoginId OpenUrl ForceUpdateApk
LuaEventManager: AddEventListener RemoveEventListener SendEvent SendEventServerMessage AddStrEventListener
    RemoveStrEventListener SendStrEvent Clear RegisterMsgPair RegisterMsgPair_Chat
BezierMover: Play OnCreate m_Particle m_StartPosition m_ControlPosition m_EndPosition m_Speed m_Curve m_OnFinish
    m_OnWillFinish Type Once
RoleManager: OnBeginDrag OnDrag OnEndDrag Play m_OnBeginDrag m_OnDrag m_OnEndDrag dragOnSurfaces
MutiplayCtrData: player_id angle
SynBattleFrame: frame datas
AnimationEventRepeater: AnimationAudioFun m_AnimationAudioFun
UIDrag: OnBeginDrag OnDrag OnEndDrag OnDrop m_Sr m_ParentsObj m_isDrag
CameraDepthBuffer: SetDepthTextureMode
LuaDefine: PLATFORM_ANDROID PLATFORM_IOS PLATFORM_EDITOR PLATFORM_STANDALONE
GlobalVariable: ClientVersion_Number ServerUrlType_Formal ServerUrlType_Test ServerUrlType_Local Event_Hotfix_Message
    Event_Account_Message Event_GamePlay_EnterGame Event_ConnectSelectServer_Message ExtranetSelectServerUrl
    TestSelectServerUrl EditorSelectServerUrl ExtranetNoticeUrl TestNoticeUrl ClientVersion ConvertClientVersion
    GetServerType IsDebug GetSelectServerResUrl GetSelectServerUrl GetNoticeUrl GPS_ADID AndroidID AndroidCountry
    ExtranetUpdateUrl ExtranetTestUpdateUrl EditorUrlUpdateUrl enCrype Resource_Server_GitRes Resource_Server_GitObbRes
    Resource_Builde_Path g_fAssetKeepTime isResourcePath BShake key_shake BBloom key_bloom isEncodeTable HudTextName
    ANIM_CROSS_TIME TIMER_GROUP_LOOPPARTICLE JIHUO_Buff_ID PCT_CHANGE_100 PCT_CHANGE_1000 PCT_CHANGE_1 TIME_CHANGE
    METRE_CHANGE UNIT_WEAPON_INDEX bindPointMap TRIGGER_BASE UNIT_COMMON_BASE UNIT_COMMON_BASE_UI UNIT_POINT
    UNIT_HEAD_TEXT UNIT_HEAD_BLOODBAR UNIT_HEAD_RAGEBAR UNIT_HEAD_TITLE UNIT_HEAD_NAME UNIT_HEAD_NAME_BG
    UNIT_HEAD_GUIDICON UNIT_HEAD_TAG MapClik_Effect_Res1 MapClik_Effect_Res2 Enemy_Find_Enemy_Effect_res
    Lader_Foot_effect firend_Foot_effect Battle_guid_effect UNIT_DEFAULT_POINT UNIT_HEAD_POINT UNIT_BODY_POINT
    UNIT_L_WEAPON_POINT UNIT_R_WEAPON_POINT UNIT_L_Hand_POINT UNIT_R_Hand_POINT UNIT_L_Foot_POINT UNIT_R_Foot_POINT
    UNIT_HEAD_POINT_OLD UNIT_BODY_POINT_OLD UNIT_L_WEAPON_POINT_OLD UNIT_R_WEAPON_POINT_OLD UNIT_L_Hand_POINT_OLD
    UNIT_R_Hand_POINT_OLD UNIT_L_Foot_POINT_OLD UNIT_R_Foot_POINT_OLD V_WEAPON_POINT V_WEAPON_POINT_L
    V_WEAPON_POINT_LOGIC_L V_WEAPON_POINT_LOGIC_R V_UNIT_HEAD_POINT V_UNIT_FOOT_POINT V_UNIT_BODY_POINT
    Resource_AssetBundle_Info_Name Resource_AssetBundle_Depends_Name Resource_AssetBundle_Manager_Name
    Resource_AssetBundle_Res_Version_Name Resource_AssetBundle_Res_Notice Resource_AssetBundle_Install_Res_Version_Name
    Resource_AssetBundle_Res_Version Resource_AssetBundle_Other_Res_Version_PreName
    Resource_AssetBundle_FixUpdate_Version_Name Resource_Server_TxtRes Resource_Notice_Res
    Event_skill_unit_buffend_Poisoning Event_skill_unit_buffend_Frozen Event_skill_unit_BuffType_Burning_add
    Event_unit_die Event_skill_buff_add Event_skill_Crit Event_skill_miss Event_Talk_end Event_StartPlotMovie_end
    Event_Show_stage Event_openBox Event_saveunit Event_Machine_Dizzy Event_stealItem Event_patrol_find_monster
    Event_Instance_Unit Event_npc_create Event_trigger_landMine Event_profession_thief_kill_enemy
    Event_profession_ninja_damage Event_profession_ninja_damage_unit Event_profession_skill_success Event_trigger_active
    Event_playSkill Event_ChangeModelComponent Event_LoadingUITip Event_LoadingProgressbar Event_BattleEnd
    Event_HttpError Event_SocketError Event_LoadingProgressbarAutoAdd Event_UIDrag_Start Event_UIDrag_End Event_ConnetOk
    Event_CloseWaitLoading Event_ConnetOk_Chat Event_SocketError_Chat Event_CloseWaitLoading_Chat Event_battle_seccess
    Event_battle_fail Event_battle_ProfessionDrop Event_battle_ProfessionDropDec Event_Ad_Inter_ADReady
    Event_Ad_Inter_LoadFailed Event_Ad_Inter_AdOpened Event_Ad_Inter_AdClosed Event_Ad_Inter_AdShowSucceeded
    Event_Ad_Inter_AdClicked Event_Ad_Inter_AdShowFailed Event_Ad_Reward_AdOpened Event_Ad_Reward_AdClosed
    Event_Ad_Reward_AdStarted Event_Ad_Reward_AdEnded Event_Ad_Reward_AdShowFailed Event_Ad_Reward_AdClicked
    Event_Ad_Reward_AdRewarded Event_Battle_Round Event_Battle_Round_Time Event_Battle_Progress Event_Force_Download
    Event_Fly_Coin_Call_Back Event_Skill_Slot_Drag_Back Event_BuildingClick Event_Checkpoint_Fight_Result
    Event_BuildingLongPress Event_Download_Res_ERROR Event_Play_Ad_Finish Event_MovieClick Event_Exchange_Team_Member
    Event_Update_Unit_Hp Event_Update_Unit_Energy Event_Enter_Battle Event_Enter_Next_Battle
NavMeshAgentPath: m_AnimPos m_OpenNavMesh
NavMeshAgentAction: m_AnimPos m_IsLoop m_Index m_Agent m_ActionType m_Animator m_AnimEvent
AnimPos: StopAnim MoveAnim Pos
GuideCanvasRaycastFilter: IsRaycastLocationValid target camera
ScreenSafeArea: ShowBanner RefreshSafeArea ApplySafeArea m_EnableEdgeMin m_EnableEdgeMax
Injector: GetSceneObject GetComponent GetNumber GetString GetCurve m_InjectionSceneObject m_InjectionsNumber
    m_InjectionsString m_InjectionsCurve
ServerTimeManager: ServerTime ServerZone GMTimeOffset SetServerTime GetCurrentServerTime GetCurrentServerTimeTicks
    SecurityCheck Invalid GetNowTicks UpgradeNowTicks2ServerTicks ParseDataTime GetDateTimeTicks GetNowString
    GetUtcNowString GetDateTimeStringBySeconds GetLocalDateTimeStringByUtcSeconds Get1970Ticks
AssetVersion: DEVELOP_TAG INVALID_TAG DEVELOP_STRING INVALID_STRING DEVELOP INVALID Value Valid VersionNumber
    MajorVersionNumber MediumVersionNumber MinorVersionNumber VersionTag VersionString SetVersion ToString __tostring
CloseSelfLogic: ClickObject closeHandle spicalObjs
Base:
Singleton<LuaToGameInterface>: Instance
Singleton<LuaEventManager>: Instance
Singleton<ServerTimeManager>: Instance
ScriptHost.Util: Int Float Long Random Uid GetTime Child Peer md5 md5file ClearChild ClearChildNow HideChild ClearMemory
    DataPath AppContentPath Log LogWarning LogError SetUILayer SetRotation GetNewSceneObject GetobjCenter AddComponent
    LoadTemplate CallMethod CheckEnvironment
ScriptHost.AppConst: DebugMode ExampleMode UpdateMode LuaByteMode TimerInterval GameFrameRate AppName LuaTempDir ExtName
    AppPrefix WebUrl FrameworkRoot LuaBundleMode UserId SocketPort SocketAddress
ScriptHost.LuaHelper: GetType GetEventManager GetLuaGameInterface GetResManager GetNetManager GetSoundManager Action
    OnCallLuaFunc OnJsonCallFunc GetServerUrl
ScriptHost.LuaBehaviour: TimedInvoke CancelTimedInvoke ClearTimedInvokes ReigsterUpdate RemoveUpdate OnInit
ScriptHost.UIManager: OpenPanel ClosePanel TryGetPanelBehaviour GetPanelState CreateElement CreateTemplateWithParent
    AppendMainCameraRenderTexture RemoveMainCameraRenderTexture Clear
ScriptHost.ElementBehaviour: Attach IsElementActiveSelf OnHideElement OnShowElement SetParent OnReleaseElement
ScriptHost.PanelBehaviour: IsPanelActiveSelf OnHidePanel OnShowPanel
Vuvoro.UI.UIPropertyData: rootE floor useStack Get
Vuvoro.IO.Casual_File: CreateDirectory DeleteDirectory ExistsDirectory Exists Delete ReadAllBytes WriteAllBytes
    ReadAllText WriteAllText WriteWithLine ReadWithLine
AnimationEventRepeater.AnimationEventAction:
NuboTool.MaterialMap: SetMaterial bg Materials NameList
CasualUtility.SceneObjectPoolManager: Instance m_Instance Destroy Valid Loading DefaultRoot InstantiatePool DestroyPool
    Request Return Clear
Utilities.CrossShareWaitNotifier: Distribute Activating keepWaiting Table OnInitialize OnDistribute OnRecycle Request
    Response Dispose
Utilities.EasyCrossShareTable: Get Set Clear
Utilities.ActivityDebutController: SetInitialPosition PlayShow PlayMove PlayIdle PlayUnderAttack m_EndMoveZOffset
    m_CheckPointZOffset m_FinalPointZOffset m_Speed m_MoveCurve m_OnCustomEvent m_OnSoundEvent m_Moving m_Idling
Utilities.ActivityDebutController.CustomEvent:
Scheduler.RuntimeScheduler: BuiltInCacheDirectory PersistentCacheDirectory TemporaryDirectory GameServerUrl
    UpdatePlatformRelativeUrl UpdateServerUrl
Scheduler.AccountScheduler: ACCOUNT_TABLE_KEY_USER_ID ACCOUNT_TABLE_KEY_TOKEN ACCOUNT_TABLE_KEY_SERVER_URL
    ACCOUNT_TABLE_KEY_CHAT_URL ACCOUNT_TABLE_KEY_ATTR_URL ACCOUNT_TABLE_KEY_CONFIG_VARIANT InformationTable
Scheduler.AssetScheduler: REFERENCE_COUNT_ERROR_COUNT GarbageCollection ManifestDatabase Active BuildInVersion
    CurrentVersion AssetsDirty
Scheduler.HotfixScheduler: InLauncher Hotfixed HotfixAssetSucessCount HotfixAssetTotalCount HotfixAssetSucessSize
    HotfixAssetTemporarySize HotfixAssetTotalSize
Scheduler.SceneScheduler: LoadScene UnloadScene SceneBeforeLoading SceneAfterLoaded SceneBeforeUnloading
    SceneAfterUnloaded SceneStateChanged
Scheduler.Scheduler<RuntimeScheduler>: Instance LaunchBegin LaunchEnd Launching Recovery
Scheduler.Scheduler<AccountScheduler>: Instance LaunchBegin LaunchEnd Launching Recovery
Scheduler.Scheduler<AssetScheduler>: Instance LaunchBegin LaunchEnd Launching Recovery
Scheduler.Scheduler<HotfixScheduler>: Instance LaunchBegin LaunchEnd Launching Recovery
Scheduler.Scheduler<SceneScheduler>: Instance LaunchBegin LaunchEnd Launching Recovery
Scheduler.AssetScheduler.AssetTerminal: ReceptionIdentifier ReceptionSequence Active Heartbeat Close RequestAssetSync
    RequestAssetAsync ReleaseAsset
)";

/// The classes of kMembers by name, and their members.
std::map<std::string, std::set<std::string>> PinnedMembers() {
    // A class gets its entry as soon as its heading is read, so one without members, such as
    // "Base:", is present with an empty set and is still compared.
    std::map<std::string, std::set<std::string>> classes;
    // The text is read word by word, so line breaks and indentation in kMembers carry no meaning,
    // and a class's members may run over many lines.
    std::istringstream words{std::string(kMembers)};
    // Points at the set of the class read last. Inserting into a std::map does not move its other
    // elements, so the pointer stays valid while classes are added. It is null until the first
    // heading, so the text must begin with a class.
    std::set<std::string>* members = nullptr;
    for (std::string word; words >> word;) {
        // A final colon marks a class, and the colon is cut off: "AnimPos:" opens the class
        // "AnimPos", and "StopAnim", "MoveAnim" and "Pos" then go into its set. Headings carry the
        // full scope, as in "ScriptHost.Util:", and must not contain a space.
        if (word.ends_with(':'))
            members = &classes[word.substr(0, word.size() - 1)];
        else
            members->insert(word);
    }
    return classes;
}

// Compares the classes reachable from the VM's globals with a fixed list, then checks that certain
// names are not reachable. The walk follows nested tables and writes down each one whose metatable
// reads as a string. Class tables are walked too, which is how a class inside a class is found,
// such as AssetTerminal in Scheduler.AssetScheduler.
TEST(Exports, EachHostClassIsInItsScopeAndTheHostsOwnStayHidden) {
    // Each pair is a scope and the classes in it, parted by single spaces. Where a list runs over
    // several literals, each but the last must end in a space: without it, "NavMeshAgentAction"
    // and "AnimPos" would join into one name.
    const std::pair<const char*, const char*> exported[] = {
        {"_G",
         "LuaToGameInterface LuaEventManager BezierMover RoleManager MutiplayCtrData SynBattleFrame "
         "AnimationEventRepeater UIDrag CameraDepthBuffer LuaDefine GlobalVariable NavMeshAgentPath NavMeshAgentAction "
         "AnimPos GuideCanvasRaycastFilter ScreenSafeArea Injector ServerTimeManager AssetVersion CloseSelfLogic Base "
         "Singleton<LuaToGameInterface> Singleton<LuaEventManager> Singleton<ServerTimeManager>"},
        {"ScriptHost", "Util AppConst LuaHelper LuaBehaviour UIManager ElementBehaviour PanelBehaviour"},
        {"Vuvoro.UI", "UIPropertyData"},
        {"Vuvoro.IO", "Casual_File"},
        {"AnimationEventRepeater", "AnimationEventAction"},
        {"NuboTool", "MaterialMap"},
        {"CasualUtility", "SceneObjectPoolManager"},
        {"Utilities", "CrossShareWaitNotifier EasyCrossShareTable ActivityDebutController"},
        {"Utilities.ActivityDebutController", "CustomEvent"},
        {"Scheduler",
         "RuntimeScheduler AccountScheduler AssetScheduler HotfixScheduler SceneScheduler Scheduler<RuntimeScheduler> "
         "Scheduler<AccountScheduler> Scheduler<AssetScheduler> Scheduler<HotfixScheduler> Scheduler<SceneScheduler>"},
        {"Scheduler.AssetScheduler", "AssetTerminal"},
    };
    // Holds the names in the form that the walk produces: "_G.UIDrag" for a global class and
    // "ScriptHost.Util" for a scoped one. The walk puts "_G" only before names directly in the
    // global table and drops it further down.
    std::vector<std::string> expected;
    for (const auto& [scope, classes] : exported)
        for (const std::string& name : base::Split(classes, ' ')) expected.push_back(std::string(scope) + '.' + name);
    // The walk in this game starts with _G, package, Engine and Ads marked as seen, so it does not
    // enter them. Marking also ends cycles, and it makes a table that is reachable by two names
    // count once, under the name met first.
    test::TestGame game;

    // Only a class's table has a text for its metatable.
    const std::string found = game.Run(R"(
        local names, seen = {}, { [_G] = true, [package] = true, [Engine] = true, [Ads] = true }
        local function walk(scope, path)
          for name, value in pairs(scope) do
            if type(value) == "table" and not seen[value] then
              seen[value] = true
              if type(getmetatable(value)) == "string" then names[#names + 1] = path .. "." .. name end
              walk(value, path == "_G" and name or path .. "." .. name)
            end
          end
        end
        walk(_G, "_G")
        return table.concat(names, " "))");

    // The order is left open because pairs() promises none. The match is exact otherwise: a class
    // that is missing and a class that is not listed both fail.
    EXPECT_THAT(base::Split(found, ' '), testing::UnorderedElementsAreArray(expected));
    // Reads twelve names that the scripts must not find: four on host, three on ScriptHost.Util,
    // one on a scene object and four globals. Each has to give nil rather than raise an error. The
    // results come back as one text in the order of the return list, so a value in the fifth
    // place, for example, points to CheckRuntimeFile.
    EXPECT_EQ(game.Run(R"(
        local object = Engine.SceneObject()
        return host.m_BoolMap, host.CompressPrefix, host.CreatePayData, host.OnLoginCallback,
               ScriptHost.Util.CheckRuntimeFile, ScriptHost.Util.Add, ScriptHost.Util.Get, object.TryGetComponent,
               GameToLuaInterface, UrlConfigBase, ContantVariable, Casual_LuaShortcut)"),
              "nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil");
}

// Compares names only; types, parameters and values of members may change without failing here.
// Expected names come from PinnedMembers and actual ones from lua::Surface, and both are gathered
// into sorted sets so that they can be subtracted from each other.
TEST(Exports, EachHostClassKeepsTheNamesOfItsMembers) {
    test::TestGame game;
    const std::map<std::string, std::set<std::string>> pinned = PinnedMembers();
    std::map<std::string, std::set<std::string>> exported;
    for (const lua::ClassInfo& info : lua::Surface::Instance().Classes()) {
        // Classes that kMembers does not name are passed over, so this test does not notice an
        // unlisted class. The test above does that for the scopes it walks.
        if (!pinned.contains(info.fullName)) continue;
        // Taking the reference creates the entry even for a class without members. Descriptions
        // that share a full name would be merged into one set.
        std::set<std::string>& names = exported[info.fullName];
        // Constructors are left out because kMembers does not list them. Members that share a
        // name, such as overloads, collapse into one entry of the set.
        for (const lua::Member& member : info.members)
            if (member.kind != lua::Member::Kind::Constructor) names.insert(member.name);
        // Constants are kept apart from members in the description but are pinned in the same
        // list, so their names join the same set.
        for (const auto& [name, value] : info.constants) names.insert(name);
    }
    // Runs over the pinned classes and not the exported ones, so that a class that has vanished is
    // noticed: exported[name] then creates an empty set, and all its pinned members are reported
    // as lost. For a class pinned without members, such as Base, only added names can show here;
    // its existence is the first test's matter.
    for (const auto& [name, members] : pinned) {
        std::vector<std::string> lost, added;
        // set_difference needs both ranges sorted alike, which the sets provide. If Get of
        // UIPropertyData were renamed to Fetch, "Get" would land in lost and "Fetch" in added.
        std::ranges::set_difference(members, exported[name], std::back_inserter(lost));
        std::ranges::set_difference(exported[name], members, std::back_inserter(added));
        // These expectations do not stop the test, so one run reports the differences of all
        // classes, each with the class's name.
        EXPECT_THAT(lost, testing::IsEmpty()) << name << " no longer has these";
        EXPECT_THAT(added, testing::IsEmpty()) << name << " has these that are not pinned";
    }

    // The scripts' way in, looked up in the running VM.
    const std::set<std::string>& operations = pinned.at("LuaToGameInterface");
    // Counts distinct names, fields such as ChannelId included, since the set drops repeats.
    // Adding or removing an operation means changing this number as well as kMembers.
    EXPECT_EQ(operations.size(), 177);
    // Becomes the body of a Lua string in single quotes, so that one script can check all the
    // names in one run. The names are plain identifiers and need no escaping.
    std::string names;
    // The space after the last name does no harm, because the script picks out runs of characters
    // that are not spaces.
    for (const std::string& name : operations) names += name + ' ';
    // The names are looked up on host, the object through which the scripts reach these
    // operations. The comparison is with nil and not a plain truth test, so a field whose value is
    // false still counts as present. The script returns the missing names, which makes a failure
    // show them instead of a mere count.
    EXPECT_EQ(game.Run("local missing = {} for name in ('" + names + R"('):gmatch('%S+') do
                          if host[name] == nil then missing[#missing + 1] = name end
                        end
                        return table.concat(missing, ' '))"),
              "");
}

// Calls each class from a script as if to construct it, on a freshly started game and with no
// earlier construction in the test itself. The three names are those that kMembers also lists as
// Singleton<...>, so a new singleton has to be added here by hand. The message is matched as a
// part of the error, which leaves room for text that the VM puts around it, such as the position
// in the script.
TEST(Exports, ASingletonIsNotConstructedASecondTime) {
    test::TestGame game;
    for (const std::string name : {"LuaToGameInterface", "LuaEventManager", "ServerTimeManager"})
        EXPECT_THAT(game.ErrorOf(name + "()"), testing::HasSubstr("You have tried to create a new singleton")) << name;
}

}  // namespace
}  // namespace adit::api
