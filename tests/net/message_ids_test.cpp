/*
 * Pins the message numbers of the generated MsgID enum to a list written out by hand. The first
 * test looks up each listed name in the enum and then compares the totals, so a difference on
 * either side shows. The second ignores the list and walks the enum itself, pairing requests with
 * replies by name to check the distance between their numbers. Both reach the enum through
 * protobuf's descriptors, and both end on fixed totals that have to be changed together with the
 * schema.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "net/schema/message_ids.pb.h"

namespace adit::net {
namespace {

// Every id of the two protocols, block by block, as the servers and the scripts number them.
constexpr std::string_view kCatalogue = R"(
C2C_Connect=1 C2C_Disconnect=2 C2C_HttpData=3

C2S_Min=50 S2C_Code=51

C2S_EnterGame=101 S2C_EnterGame=102 C2S_CreatePlayer=103 S2C_CreatePlayer=104 C2S_GetPlayerData=105
S2C_GetPlayerData=106 S2C_KickPlayer=107 C2S_HeartBeat=108 S2C_HeartBeat=109 C2S_GetPayId=110 S2C_GetPayId=111
C2S_BindPlatformId=112 C2S_GetPlayerAttribute=113 S2C_GetPlayerAttribute=114 S2C_PlayerAttrUpdata=115

C2S_GmCmd=120 S2C_GmCmd=121 S2C_UpdatePlayer=122 C2S_Chat=123 S2C_Chat=124 S2C_PlayerChat=125 C2S_GetMail=126
S2C_GetMail=127 C2S_ReadMail=129 S2C_ReadMail=130 C2S_TakeMail=131 S2C_TakeMail=132 C2S_GetTeam=133 S2C_GetTeam=134
C2S_SetTeam=135 S2C_SetTeam=136 S2C_ShowReward=137 S2C_RedFlag=138 C2S_SetName=139 S2C_SetName=140 C2S_SetHeader=141
S2C_SetHeader=142 C2S_CombatStart=143 S2C_CombatStart=144 C2S_GetPlayerInfo=145 S2C_GetPlayerInfo=146
C2S_GetGatherReward=147 S2C_GetGatherReward=148

C2S_PveStart=150 S2C_PveStart=151 C2S_PveResult=152 S2C_PveResult=153 C2S_PveFarm=154 S2C_PveFarm=155
C2S_PveTakeReward=156 S2C_PveTakeReward=157 C2S_PveResetScene=158 S2C_PveResetScene=159 S2C_UpdateScene=160
S2C_RemoveScene=161 S2C_UpdateMapReward=162 S2C_RemoveMapReward=163 C2S_StarRank=164 S2C_StarRank=165
C2S_SceneRecentPass=166 S2C_SceneRecentPass=167

S2C_ItemAdd=250 S2C_ItemUpdate=251 S2C_ItemCountUpdate=252 S2C_ItemRemove=253 C2S_ItemUse=254 S2C_ItemUse=255
C2S_ItemOpen=256 S2C_ItemOpen=257 C2S_ItemCompound=258 S2C_ItemCompound=259 C2S_ItemSell=260 S2C_ItemSell=261
C2S_ItemEnhance=262 S2C_ItemEnhance=263 C2S_ItemChange=264 S2C_ItemChange=265 C2S_ItemChangeSave=266
S2C_ItemChangeSave=267 C2S_ItemBreak=268 S2C_ItemBreak=269 C2S_ItemMakeExclusive=270 S2C_ItemMakeExclusive=271
C2S_ItemTakeGatherExp=272 S2C_ItemTakeGatherExp=273 C2S_ItemWeaponRank=274 S2C_ItemWeaponRank=275 C2S_ItemFurther=276
S2C_ItemFurther=277 C2S_ItemRecast=278 S2C_ItemRecast=279 C2S_OneKeyItemEnhance=280 S2C_OneKeyItemEnhance=281
C2S_OneKeyItemBreak=282 S2C_OneKeyItemBreak=283

C2S_HeroAdd=299 S2C_HeroAdd=300 S2C_HeroUpdate=301 S2C_HeroRemove=302 C2S_EquipOn=303 S2C_EquipOn=304 C2S_EquipOff=305
S2C_EquipOff=306 C2S_HeroLevelUp=307 S2C_HeroLevelUp=308 C2S_HeroStarUp=309 S2C_HeroStarUp=310 C2S_HeroOpenTalent=311
S2C_HeroOpenTalent=312 C2S_HeroResetTalent=313 S2C_HeroResetTalent=314 C2S_HeroAddExp=315 S2C_HeroAddExp=316
C2S_HeroAwake=317 S2C_HeroAwake=318 C2S_HeroSaveAwake=319 S2C_HeroSaveAwake=320 C2S_HeroIntelligenceOn=321
S2C_HeroIntelligenceOn=322 C2S_BadgeUp=323 S2C_BadgeUp=324 C2S_HeroTakeGatherExp=325 S2C_HeroTakeGatherExp=326
C2S_HeroIntelOff=327 S2C_HeroIntelOff=328 C2S_HeroGroupList=329 S2C_HeroGroupList=330 C2S_HeroGroupActive=331
S2C_HeroGroupActive=332 C2S_HeroGroupAdd=333 S2C_HeroGroupAdd=334 C2S_HeroGroupLevelup=335 S2C_HeroGroupLevelup=336
S2C_HeroGroupUpdate=337 C2S_HeroUseDrug=338 S2C_HeroUseDrug=339 C2S_HeroDrugAddPoint=340 S2C_HeroDrugAddPoint=341
C2S_HeroDrugWashPoint=342 S2C_HeroDrugWashPoint=343 C2S_HeroSetColor=344 S2C_HeroSetColor=345 C2S_HeroSaveRandColor=346
S2C_HeroSaveRandColor=347

C2S_GetArena=350 S2C_GetArena=351 C2S_ArenaStart=352 S2C_ArenaStart=353 C2S_ArenaEnd=354 S2C_ArenaEnd=355
C2S_ArenaRank=356 S2C_ArenaRank=357 C2S_ArenaSetMsg=358 S2C_ArenaSetMsg=359 C2S_ArenaRecord=360 S2C_ArenaRecord=361
C2S_ArenaBuyCount=362 S2C_ArenaBuyCount=363 S2C_ArenaUpdate=364 C2S_AreanFarm=365 S2C_AreanFarm=366

C2S_LevelRank=400 S2C_LevelRank=401

S2C_FriendAdd=450 S2C_FriendRemove=451 S2C_FriendUpdateFlag=452 S2C_FriendUpdateData=453 C2S_FriendRecommend=454
S2C_FriendRecommend=455 C2S_FriendRequestAdd=456 S2C_FriendRequestAdd=457 C2S_FriendReply=458 S2C_FriendReply=459
C2S_FriendRequestRemove=460 S2C_FriendRequestRemove=461 C2S_FriendAddBlackList=462 S2C_FriendAddBlackList=463
C2S_FriendRemoveBlackList=464 S2C_FriendRemoveBlackList=465 C2S_FriendGiveEnergy=466 S2C_FriendGiveEnergy=467
C2S_FriendTakeEnergy=468 S2C_FriendTakeEnergy=469

S2C_ShopUpdate=470 C2S_ShopGet=471 S2C_ShopGet=472 C2S_ShopBuy=473 S2C_ShopBuy=474 C2S_ShopCardBuy=475
S2C_ShopCardBuy=476 C2S_ShopCardGet=477 S2C_ShopCardGet=478 C2S_ShopPayGet=479 S2C_ShopPayGet=480 C2S_TakeVipGift=481
S2C_TakeVipGift=482 C2S_BuyVipGift=483 S2C_BuyVipGift=484 C2S_TakeFirstPayGift=485 S2C_TakeFirstPayGift=486
S2C_ShopPayReply=487 C2S_MysteryShopGet=488 S2C_MysteryShopGet=489 C2S_MysteryShopBuy=490 S2C_MysteryShopBuy=491
C2S_PayTakeGatherExp=492 S2C_PayTakeGatherExp=493 S2C_PayGatherUpdate=494 S2C_ShopRedFlagUpdate=495 C2S_ShopClubGet=496
S2C_ShopClubGet=497 C2S_ShopClubBuy=498 S2C_ShopClubBuy=499

C2S_CreateGuild=503 S2C_CreateGuild=504 C2S_GetGuildList=505 S2C_GetGuildList=506 C2S_GetGuildData=507
S2C_GetGuildData=508 C2S_GetGuildMember=509 S2C_GetGuildMember=510 C2S_LeaveGuild=511 S2C_LeaveGuild=512
C2S_RemoveGuildMember=513 S2C_RemoveGuildMember=514 C2S_GuildApply=515 S2C_GuildApply=516 C2S_GetGuildApplication=517
S2C_GetGuildApplication=518 C2S_ProcessGuildApplication=519 S2C_ProcessGuildApplication=520 C2S_GuildAppoint=521
S2C_GuildAppoint=522 C2S_SetGuildManifesto=523 S2C_SetGuildManifesto=524 S2C_AddGuildMember=525 C2S_ChangeGuildName=526
S2C_ChangeGuildName=527 C2S_SetApplyCondition=528 S2C_SetApplyCondition=529 C2S_GuildRankData=530 S2C_GuildRankData=531
C2S_QueryGuildData=532 S2C_QueryGuildData=533 C2S_QueryGuildEvent=534 S2C_QueryGuildEvent=535 S2C_GuildPlayerUpdate=536
C2S_GuildCancelApply=537 S2C_GuildCancelApply=538 C2S_GuildSignIn=539 S2C_GuildSignIn=540 C2S_GuildImpeachBegin=541
S2C_GuildImpeachBegin=542 C2S_GuildImpeachAgree=543 S2C_GuildImpeachAgree=544 C2S_GetNextFightGuild=545
S2C_GetNextFightGuild=546 C2S_GuildEnterSafe=547 S2C_GuildEnterSafe=548 C2S_GuildEnterFight=549 S2C_GuildEnterFight=550
C2S_GuildEnterPK=551 S2C_GuildEnterPK=552 C2S_BeginHandleMachine=553 S2C_BeginHandleMachine=554 C2S_HandleMachine=555
S2C_HandleMachine=556 C2S_GetCoverFighters=557 S2C_GetCoverFighters=558 C2S_BreakHandle=559 C2S_GuildPvpStart=560
S2C_GuildPvpStart=561 C2S_GuildPvpEnd=562 S2C_GuildPvpEnd=563 C2S_GuildUseItem=564 S2C_GuildUseItem=565
C2S_GuildReborn=566 S2C_GuildReborn=567 C2S_GetFightInfo=568 S2C_GetFightInfo=569 C2S_GetGroupInfo=570
S2C_GetGroupInfo=571 S2C_GuildCombatPlayerUpdate=572 S2C_MachineHpUpdate=573 C2S_EnterGuildMap=574 S2C_EnterGuildMap=575
C2S_LeaveGuildMap=576 S2C_LeaveGuildMap=577 C2S_GuildMapMove=578 S2C_GuildMapMove=579 S2C_EnterGuildMapAoi=580
C2S_GetGuildMapPosPlayerInfo=581 S2C_GetGuildMapPosPlayerInfo=582 C2S_GuildPkStart=583 S2C_GuildPkStart=584
C2S_GuildPkEnd=585 S2C_GuildPkEnd=586 S2C_CombatFinish=587 C2S_GuildEnterBattery=588 S2C_GuildEnterBattery=589
C2S_GuildLeaveBattery=590 S2C_GuildLeaveBattery=591 S2C_GuildCombatMessage=592 C2S_GetGuildCombatRecord=593
S2C_GetGuildCombatRecord=594 C2S_CancelDisbandGuild=595 S2C_CancelDisbandGuild=596

S2C_BossEnterRoom=600 S2C_BossTargetLeaveRoom=601 C2S_BossCreateRoom=602 S2C_BossCreateRoom=603 C2S_BossMatchRoom=604
S2C_BossMatchRoom=605 C2S_BossReady=606 S2C_BossReady=607 S2C_BossCombatBegin=608 C2S_BossCombatEnd=609
S2C_BossCombatEnd=610 C2S_BossLeaveRoom=611 S2C_BossLeaveRoom=612

C2S_IntelligenceSingleStart=654 S2C_IntelligenceSingleStart=655 C2S_IntelligenceSingleResult=656
S2C_IntelligenceSingleResult=657 C2S_IntelligenceShare=658 S2C_IntelligenceShare=659 C2S_IntelligenceCancelShare=660
S2C_IntelligenceCancelShare=661 C2S_IntelligenceAddHero=662 S2C_IntelligenceAddHero=663 C2S_IntelligenceRemoveHero=664
S2C_IntelligenceRemoveHero=665 C2S_IntelligenceSetLeader=666 S2C_IntelligenceSetLeader=667
C2S_IntelligenceMultiStart=668 S2C_IntelligenceMultiStart=669 C2S_IntelligenceMultiResult=670
S2C_IntelligenceMultiResult=671 C2S_IntelligenceTakeReward=672 S2C_IntelligenceTakeReward=673 C2S_IntelligenceGet=674
S2C_IntelligenceGet=675 S2C_IntelligenceAdd=676 S2C_IntelligenceUpdate=677 S2C_IntelligenceRemove=678

C2S_EnterMap=700 S2C_EnterMap=701 C2S_LeaveMap=702 S2C_LeaveMap=703 C2S_Move=704 S2C_Move=705 S2C_EnterAoi=706
C2S_GetPosPlayerInfo=707 S2C_GetPosPlayerInfo=708 C2S_GetMapInfo=709 S2C_GetMapInfo=710 S2C_PlayerHeaderUpdate=711

S2C_DailyQuestUpdate=751 C2S_DailyQuestTakeReward=752 S2C_DailyQuestTakeReward=753 C2S_DailyScoreTakeReward=754
S2C_DailyScoreTakeReward=755 C2S_DailyQuestGet=756 S2C_DailyQuestGet=757 C2S_MainLineQuestTakeReward=758
S2C_MainLineQuestTakeReward=759 S2C_MainLinePass=760 C2S_MainLineEventTakeReward=761 S2C_MainLineEventTakeReward=762
C2S_TempDoneTask=763 S2C_TempDoneTask=764

C2S_SetGuideId=801 S2C_SystemEvent=802 C2S_ActiveCode=803 S2C_ActiveCode=804 C2S_OnLineGiftTake=805
S2C_OnLineGiftTake=806

C2S_AchieveGet=851 S2C_AchieveGet=852 C2S_AchieveTakeReward=853 S2C_AchieveTakeReward=854

C2S_StealInfoGet=901 S2C_StealInfoGet=902 C2S_StealBuy=903 S2C_StealBuy=904 C2S_StealStart=905 S2C_StealStart=906
C2S_StealResult=907 S2C_StealResult=908 C2S_StealFarm=909 S2C_StealFarm=910

C2S_MutilEnterSafe=951 S2C_MutilEnterSafe=952 C2S_MutilLeaveSafe=953 S2C_MutilLeaveSafe=954 C2S_MutilPvpStart=955
S2C_MutilPvpStart=956 C2S_MutilPvpEnd=957 S2C_MutilPvpEnd=958 C2S_MutilReborn=959 S2C_MutilReborn=960
C2S_MutilUseItem=961 S2C_MutilUseItem=962 S2C_MutilPlayerUpdate=963 C2S_MutilMine=964 S2C_MutilMine=965
C2S_MutilMineStart=966 S2C_MutilMineUpdate=967 C2S_MutilMonsterStart=968 S2C_MutilMonsterStart=969
C2S_MutilMonsterEnd=970 S2C_MutilMonsterEnd=971 S2C_MutilMonsterUpdate=972 C2S_MutilBossStart=973 S2C_MutilBossStart=974
C2S_MutilBossDamage=975 S2C_MutilBossDamage=976 S2C_MutilBossUpdate=977 C2S_MutilClearEnmity=978
S2C_MutilClearEnmity=979 C2S_MutilCombatRecord=980 S2C_MutilCombatRecord=981 S2C_MutilSelfUpdate=982

C2S_ProfessionAbilityEnhance=1101 S2C_ProfessionAbilityEnhance=1102 C2S_ProfessionSkillEnhance=1103
S2C_ProfessionSkillEnhance=1154 S2C_ProfessionSkillUpdate=1155 C2S_ProfessionTechMake=1161 S2C_ProfessionTechMake=1162
C2S_ProfessionTechCompound=1163 S2C_ProfessionTechCompound=1164 C2S_ProfessionTechOn=1165 S2C_ProfessionTechOn=1166
C2S_ProfessionTechChange=1167 S2C_ProfessionTechChange=1168 C2S_ProfessionTechOff=1169 S2C_ProfessionTechOff=1170
C2S_ProfessionTechBreak=1171 S2C_ProfessionTechBreak=1172

C2S_SignIn=1201 S2C_SignIn=1202 C2S_SignInTakeReward=1203 S2C_SignInTakeReward=1204 S2C_SignInUpdate=1205

C2S_TitleOn=1251 S2C_TitleOn=1252 C2S_TitleOff=1253 S2C_TitleOff=1254 S2C_TitleUpdate=1255

S2C_ActivityUpdate=1301 S2C_ActivityRemove=1302 C2S_ActivityShopGet=1303 S2C_ActivityShopGet=1304
C2S_ActivityShopBuy=1305 S2C_ActivityShopBuy=1306 S2C_ActivityServerSevenDayUpdate=1307
C2S_ActivityServerSevenDayTakeReward=1308 S2C_ActivityServerSevenDayTakeReward=1309 C2S_ActivityChargeReward=1310
S2C_ActivityChargeReward=1311 C2S_ActivitySign7Reward=1312 S2C_ActivitySign7Reward=1313 C2S_ActivityLevelReward=1314
S2C_ActivityLevelReward=1315 C2S_ActivityPayGet=1316 S2C_ActivityPayGet=1317 C2S_ActivityPayReward=1318
S2C_ActivityPayReward=1319 C2S_ActivityKillerRewardGet=1320 S2C_ActivityKillerRewardGet=1321
C2S_ActivityKillerRewardKill=1322 S2C_ActivityKillerRewardKill=1323 C2S_ActivityFundBuy=1324 S2C_ActivityFundBuy=1325
C2S_ActivityFundDiamond=1326 S2C_ActivityFundDiamond=1327 C2S_ActivityFundReward=1328 S2C_ActivityFundReward=1329
S2C_ActivityFundBuyUpdate=1330 C2S_ActivityContinueLoginGet=1331 S2C_ActivityContinueLoginGet=1332
C2S_ActivityContinueLoginReward=1333 S2C_ActivityContinueLoginReward=1334 S2C_ActivityRedFlag=1335
C2S_ActivityBattleGet=1336 S2C_ActivityBattleGet=1337 C2S_ActivityRankRewardGet=1338 S2C_ActivityRankRewardGet=1339
C2S_ActivityReachRewardGet=1340 S2C_ActivityReachRewardGet=1341 C2S_ActivityReachRewardTake=1342
S2C_ActivityReachRewardTake=1343

C2S_GetMatch=1380 S2C_GetMatch=1381 C2S_TowerStart=1382 S2C_TowerStart=1383 C2S_TowerResult=1384 S2C_TowerResult=1385
C2S_BuyBuff=1386 S2C_BuyBuff=1387 C2S_OpenBoxOnce=1388 S2C_OpenBoxOnce=1389 C2S_CancelOpenBox=1390
S2C_CancelOpenBox=1391 C2S_OneKeyFarm=1392 S2C_OneKeyFarm=1393 C2S_OpenAllBox=1394 S2C_OpenAllBox=1395
C2S_ThreeStarFarm=1396 S2C_ThreeStarFarm=1397 C2S_Reset=1398 S2C_Reset=1399 C2S_GetTowerRank=1400 S2C_GetTowerRank=1401
S2C_UpdateReset=1402 S2C_UpdateHighestStar=1403 S2C_UpdateUsableStar=1404 S2C_UpdateHighestFloor=1405
S2C_UpdateBuffData=1406 S2C_UpdateDifficult=1407 S2C_UpdateRecordData=1408 S2C_UpdateNowFloor=1409
S2C_UpdateHighestStarFloor=1410 S2C_UpdateAllTowerData=1411 S2C_UpdateNowStar=1412

C2S_GroupSrcRequest=1451 S2C_GroupSrcRequest=1452 S2C_GroupDstRequest=1453 C2S_GroupDstReply=1454 S2C_GroupDstReply=1455
S2C_GroupSrcReply=1456 C2S_GroupKick=1457 S2C_GroupKick=1458 C2S_GroupLeave=1459 S2C_GroupLeave=1460 C2S_GroupGet=1461
S2C_GroupGet=1462 S2C_GroupUpdate=1463 S2C_GroupMemberUpdate=1464 S2C_GroupCreate=1465

C2S_GetCandidateTeam=1500 S2C_GetCandidateTeam=1501 C2S_AddCandidateTeam=1502 S2C_AddCandidateTeam=1503
C2S_SetCandidateTeam=1504 S2C_SetCandidateTeam=1505 C2S_RemoveCandidateTeam=1506 S2C_RemoveCandidateTeam=1507

C2S_AdventureEnter=1551 S2C_AdventureEnter=1552 C2S_AdventureNext=1553 S2C_AdventureNext=1554
C2S_AdventureCombatBegin=1555 S2C_AdventureCombatBegin=1556 C2S_AdventureCombatEnd=1557 S2C_AdventureCombatEnd=1558
C2S_AdventureLevelup=1559 S2C_AdventureLevelup=1560 C2S_AdventureMaxLevelReward=1561 S2C_AdventureMaxLevelReward=1562
C2S_AdventureBoxReward=1563 S2C_AdventureBoxReward=1564 C2S_AdventureEventChoice=1565 S2C_AdventureEventChoice=1566
C2S_AdventureReset=1567 S2C_AdventureReset=1568 C2S_AdventureFarm=1569 S2C_AdventureFarm=1570

C2S_ShopCardInfo=1600 S2C_ShopCardInfo=1601

C2S_GetIdleAward=1650 S2C_GetIdleAward=1651 C2S_FastGetIdleAward=1652 S2C_FastGetIdleAward=1653
S2C_RefreshIdleAwardInfo=1654

C2S_ExchangeQuestTakeReward=1700 S2C_ExchangeQuestTakeReward=1701 C2S_GetExchangeQuestData=1702
S2C_GetExchangeQuestData=1703 C2S_DispatchQuestTakeReward=1704 S2C_DispatchQuestTakeReward=1705
C2S_DispatchQuestDataUpdate=1706 S2C_DispatchQuestDataUpdate=1707 C2S_DispatchQuestDispatch=1708
S2C_DispatchQuestDispatch=1709 C2S_BadgeQuestTakeReward=1710 S2C_BadgeQuestTakeReward=1711 C2S_BadgeFurtherUp=1712
S2C_BadgeFurtherUp=1713 C2S_GetBadgeQuestInfo=1714 S2C_GetBadgeQuestInfo=1715

C2S_SetAutoFightNext=1750 S2C_SetAutoFightNext=1751 C2S_GetFightNecessary=1752 S2C_GetFightNecessary=1753
C2S_CheckFightResult=1754 S2C_CheckFightResult=1755 C2S_GetProgressAward=1756 S2C_GetProgressAward=1757
C2S_GetRenownReward=1763 S2C_GetRenownReward=1764 S2C_UpdateChapterInfo=1765 C2S_GetSearchInfo=1766
S2C_GetSearchInfo=1767 C2S_StartDispatch=1768 S2C_StartDispatch=1769 C2S_ObtainSearchReward=1770
S2C_ObtainSearchReward=1771 C2S_Patrol=1772 S2C_Patrol=1773 C2S_PatrolAll=1774 S2C_PatrolAll=1775

C2S_HeroBagNumAdd=1780 S2C_HeroBagNumAdd=1781 C2S_HeroFurtherUp=1782 S2C_HeroFurtherUp=1783 C2S_HeroLockStateUpdate=1784
S2C_HeroLockStateUpdate=1785 C2S_HeroReset=1786 S2C_HeroReset=1787 C2S_HeroResolve=1788 S2C_HeroResolve=1789
C2S_HeroHelpOutSet=1790 S2C_HeroHelpOutSet=1791 C2S_HeroHelpOutAllTakeOff=1792 S2C_HeroHelpOutAllTakeOff=1793
C2S_HeroHelpOutLock=1794 S2C_HeroHelpOutLock=1795

C2S_BattleStart=1800 S2C_BattleStart=1801 C2S_BattleOver=1802 S2C_BattleOver=1803 W2CB_Check=1804 CB2W_Check=1805
C2S_QZBattleStart=1806 S2C_QZBattleStart=1807 C2S_QZBattleOver=1808 S2C_QZBattleOver=1809 C2S_MultiplayerReady=1810
S2C_MultiplayerReady=1811 S2C_QZSynBattleFrame=1812 C2S_QZSendMutiplayCtrData=1813

C2S_GetCountDownReward=1850 S2C_GetCountDownReward=1851 S2C_UpdateCountDownReward=1852

C2S_SetTeamData=1900 S2C_SetTeamData=1901 S2C_UpdateTeamData=1902

C2S_SearchBeSeizeData=1920 S2C_SearchBeSeizeData=1921 C2S_SeizePlayer=1922 S2C_SeizePlayer=1923 S2C_NoticeBeSeize=1924
C2S_PlaySeizeReplay=1925 S2C_PlaySeizeReplay=1926 C2S_GetSeizeRevengeData=1927 S2C_GetSeizeRevengeData=1928
C2S_WatchVideoForSeizeTimes=1929

C2S_EquipLevelUp=1950 S2C_EquipLevelUp=1951 C2S_EquipDecomposition=1952 S2C_EquipDecomposition=1953

C2S_AddPrivateChatFriend=2000 C2S_DelPrivateChatFriend=2001 C2S_RequestChatHeadInfo=2002 S2C_RequestChatHeadInfo=2003

C2S_PlayerChangeName=2050 S2C_PlayerChangeName=2051 C2S_SearchPlayerByName=2052 S2C_SearchPlayerByName=2053
C2S_GetFriendRequestList=2054 S2C_GetFriendRequestList=2055 C2S_GetFriendList=2056 S2C_GetFriendList=2057
C2S_GetBlackList=2058 S2C_GetBlackList=2059 C2S_FriendGiveCoin=2060 S2C_FriendGiveCoin=2061 C2S_FriendTakeCoin=2062
S2C_FriendTakeCoin=2063 C2S_GetFriendMessage=2064 S2C_GetFriendMessage=2065

C2S_DeleteMail=2100 S2C_DeleteMail=2101

S2C_WeekQuestUpdate=2120 C2S_WeekQuestTakeReward=2121 S2C_WeekQuestTakeReward=2122 C2S_WeekScoreTakeReward=2123
S2C_WeekScoreTakeReward=2124 C2S_WeekQuestGet=2125 S2C_WeekQuestGet=2126 S2C_MainLineQuestUpdate=2127

C2S_UpdateBeauty=2150 S2C_UpdateBeauty=2151 C2S_SetSecretary=2152 S2C_SetSecretary=2153 C2S_GetBeautyData=2154
S2C_GetBeautyData=2155 C2S_WearClothes=2156 S2C_WearClothes=2157 C2S_AddClothes=2158 S2C_AddClothes=2159
C2S_AddBeauty=2160 S2C_AddBeauty=2161

C2S_CreateOrder=2200 S2C_CreateOrder=2201 C2S_PurchaseResult=2202 S2C_PurchaseResult=2203 S2C_RechargeRecordRefresh=2204
C2S_FirstRechargeGiftGet=2205 S2C_FirstRechargeGiftGet=2206 C2S_GetRechargeRecord=2207 S2C_GetRechargeRecord=2208
C2S_PurchaseFailed=2209 C2S_SetGender=2210 S2C_SetGender=2211 C2S_SetSignature=2212 S2C_SetSignature=2213
S2C_PurchaseByGm=2214

C2S_GiftPackBuy=2221 S2C_GiftPackBuy=2222 S2C_UpdateGiftPack=2223 S2C_GiftPackCashReserve=2224
C2S_GiftPackCashReserve=2225

C2S_LogToServer=2250 C2S_DailyCheckIn=2251 C2S_BuyBetterDailyCheckInGift=2252 S2C_UpdateDailyCheckInData=2253
C2S_GrowthFundReward=2261 S2C_UpdateGrowthFundData=2262 C2S_BuyGrowthFund=2263

S2C_UpdateTowerData=2300 S2C_UpdateShopCardRewardData=2310

C2S_GetHideoutData=2350 S2C_GetHideoutData=2351 C2S_HitLevel=2352 S2C_HitLevel=2353 C2S_MopLevel=2354 S2C_MopLevel=2355
C2S_NoticeUpdate=2356 S2C_NoticeUpdate=2357 C2S_HeroOneFurtherUp=2361 S2C_HeroOneFurtherUp=2362
C2S_AutoResolveUpdate=2363 S2C_AutoResolveUpdate=2364 C2S_AutoResolve=2365 S2C_AutoResolve=2366

C2S_GetVipGift=2400 S2C_GetVipGift=2401 S2C_CumulativeRechargeUpdate=2410 C2S_CumulativeRechargeReward=2411
S2C_CumulativeRechargeReward=2412 S2C_MonthCardUpdate=2420 C2S_TakeAwardMonthCard=2421 S2C_TakeAwardMonthCard=2422
S2C_SubscriptionDataUpdate=2425 C2S_SubscriptionDataCancel=2426 S2C_SubscriptionDataCancel=2427

C2S_LBGetProgressData=2450 S2C_LBGetProgressData=2451 C2S_LBGetProgressRewardList=2452 S2C_LBGetProgressRewardList=2453
C2S_LBProgressTakeReward=2454 S2C_LBProgressTakeReward=2455 C2S_LBTakeRewardNotes=2456 S2C_LBTakeRewardNotes=2457
C2S_LBGetTowerData=2458 S2C_LBGetTowerData=2459 C2S_LBGetTowerRewardList=2460 S2C_LBGetTowerRewardList=2461
C2S_LBTowerTakeReward=2462 S2C_LBTowerTakeReward=2463 C2S_LBGetIntegralData=2466 S2C_LBGetIntegralData=2467
C2S_LBGetIntegralRewardList=2468 S2C_LBGetIntegralRewardList=2469 C2S_LBIntegralTakeReward=2470
S2C_LBIntegralTakeReward=2471 C2S_LBProgressTakeWeekReward=2472 S2C_LBProgressTakeWeekReward=2473
C2S_LBLeaderBoardDataUpdate=2474 S2C_LBLeaderBoardDataUpdate=2475

C2S_GetAdvantureData=2501 S2C_GetAdvantureData=2502 C2S_SelectAdvantureElement=2503 S2C_SelectAdvantureElement=2504
C2S_DoAdvantureElement=2505 S2C_DoAdvantureElement=2506 C2S_SelectAdvantureBuff=2507 S2C_SelectAdvantureBuff=2508
C2S_BuyAdvantureItem=2509 S2C_BuyAdvantureItem=2510 C2S_UseAdvantureReviveItem=2511 S2C_UseAdvantureReviveItem=2512

S2C_HAUpdateData=2601 C2S_HABuyBetterGift=2602 C2S_HATakeReward=2603 C2S_HATakeAllReward=2604 C2S_HABuyExp=2605

C2S_SlotMachineGamesData=2610 S2C_UpdateSlotMachineGamesData=2611 C2S_SlotMachineGamesDraw=2612
C2S_BuySlotMachineGamesItem=2613 S2C_SlotMachineGamesDraw=2614 C2S_GachaGameInfo=2620 S2C_GachaGameInfo=2621
C2S_GachaDrawGame=2622 S2C_GachaDrawGame=2623 C2S_GachaGetAward=2624 S2C_GachaGetAward=2625 C2S_GachaGameRefresh=2626
S2C_GachaGameRefresh=2627 S2C_GachaGameDataList=2628

C2S_SkillSlotLevelUp=2641 S2C_SkillSlotLevelUp=2642 C2S_ChangeSkillOrder=2643 S2C_ChangeSkillOrder=2644
C2S_ChangeSkillId=2645 S2C_ChangeSkillId=2646 C2S_GetSquadList=2650 S2C_GetSquadList=2651 C2S_SquadApply=2652
S2C_SquadApply=2653 C2S_ProcessSquadApplication=2654 S2C_ProcessSquadApplication=2655 C2S_GetSquadData=2656
S2C_GetSquadData=2657 C2S_SetSquadInfo=2658 S2C_SetSquadInfo=2659 C2S_LeaveSquad=2660 S2C_LeaveSquad=2661
C2S_SquadAppoint=2662 S2C_SquadAppoint=2663 C2S_RemoveSquadMember=2664 S2C_RemoveSquadMember=2665
C2S_AssignAddAttributePoint=2666 S2C_AssignAddAttributePoint=2667 C2S_ResetAddAttributePoint=2668
S2C_ResetAddAttributePoint=2669 C2S_ProfessionLevelUp=2670 S2C_ProfessionLevelUp=2671 S2C_MainCharacterUpdate=2672
C2S_ChangeProfession=2673 S2C_ChangeProfession=2674

C2S_QZUpdateTeamMember=2680 S2C_QZUpdateTeamMember=2681 C2S_QZCollectCoins=2682 S2C_ItemUpdateList=2683 S2C_LoadOk=2700

C2S_QZGetTeamBossRewards=2800 S2C_QZGetTeamBossRewards=2801 C2S_QZGetTeamBossData=2802 S2C_QZGetTeamBossData=2803
C2S_OneKeyEquipOn=2804 S2C_OneKeyEquipOn=2805 C2S_OneKeyEquipOff=2806 S2C_OneKeyEquipOff=2807 C2S_EquipEnhance=2808
S2C_EquipEnhance=2809 C2S_QZEquipPresetsCombinationDataSave=2810 S2C_QZEquipPresetsCombinationDataSave=2811
C2S_QZEquipPresetsCombinationDataRename=2812 S2C_QZEquipPresetsCombinationDataRename=2813
C2S_QZEquipPresetsCombinationDataUse=2814 S2C_QZEquipPresetsCombinationDataUse=2815
S2C_QZEquipPresetsCombinationDataUpdate=2816 C2S_QZEquipPresetsCombinationDataRemove=2817
S2C_QZEquipPresetsCombinationDataRemove=2818 S2C_ItemRemoveList=2819 C2S_AstrolabeAttributePoint=2820
S2C_AstrolabeAttributePoint=2821 C2S_AstrolabeAttributeReset=2822 S2C_AstrolabeAttributeReset=2823 C2S_ItemTransfer=2824
S2C_ItemTransfer=2825 C2S_ItemWash=2826 S2C_ItemWash=2827

C2S_CreateRoom=2900 S2C_CreateRoom=2901 C2S_GetRoomData=2902 S2C_GetRoomData=2903 C2S_EnterRoom=2904 S2C_EnterRoom=2905
C2S_LeaveRoom=2906 S2C_LeaveRoom=2907 C2S_RoomHeartBeat=2909 S2C_RoomHeartBeat=2910 C2S_RoomReady=2911
S2C_RoomReady=2912 S2C_RoomBattleStart=2913 C2S_RoomBattleOver=2914 S2C_RoomBattleOver=2915

C2S_SetSkill=3000 S2C_SetSkill=3001 C2S_SkillLvUp=3002 S2C_SkillLvUp=3003 C2S_SkillUpdate=3004 S2C_SkillUpdate=3005
C2S_TakeOffSkill=3006 S2C_TakeOffSkill=3007 C2S_AddSkill=3008 S2C_AddSkill=3009

C2S_AddConsultant=3050 S2C_AddConsultant=3051 S2C_UpdateConsultant=3052 C2S_ConsultantLock=3053 S2C_ConsultantLock=3054
C2S_ConsultantLevelUp=3055 S2C_ConsultantLevelUp=3056 C2S_ConsultantOut=3057 S2C_ConsultantOut=3058

C2S_BuildingSaveRoomReq=3100 S2C_BuildingSaveRoomRes=3101 C2S_BuildingLevelUpReq=3102 S2C_BuildingLevelUpRes=3103
C2S_BuildingGetResourceReq=3104 S2C_BuildingGetResourceRes=3105 C2S_BuildingDispatchHeroReq=3106
S2C_BuildingDispatchHeroRes=3107 S2C_UpdateRoomInfoNotify=3108 S2C_UpdateFurnituresBagNotify=3109 C2S_HerosExitRoom=3110
S2C_UpdateLevelQueueSizeNotify=3111 S2C_HeroEventNotify=3130 C2S_HeroArchiveEventReq=3131 S2C_HeroArchiveEventRes=3132

C2S_RequestMiniGameCurrentMissionSummary=3150 S2C_ResponseMiniGameCurrentMissionSummary=3151
C2S_RequestMiniGameMissionList=3152 S2C_ResponseMiniGameMissionList=3153 C2S_RequestMiniGameCarList=3154
S2C_ResponseMiniGameCarList=3155 C2S_RequestMiniGameSolutionOptions=3156 S2C_ResponseMiniGameSolutionOptions=3157
C2S_RequestMiniGameStartMission=3158 S2C_ResponseMiniGameStartMission=3159 C2S_RequestMiniGameCompleteMissionRacing=3160
S2C_ResponseMiniGameCompleteMissionRacing=3161 C2S_RequestMiniGameGiveUpMissionRacing=3162
S2C_ResponseMiniGameGiveUpMissionRacing=3163 C2S_RequestMiniGameCompleteMission=3164
S2C_ResponseMiniGameCompleteMission=3165 C2S_RequestMiniGameSkipMission=3166 S2C_ResponseMiniGameSkipMission=3167
S2C_UpdateEntanglement=3170 C2S_SetEntanglementHero=3171 S2C_SetEntanglementHero=3172 C2S_SetForeignAidHero=3173
S2C_SetForeignAidHero=3174 C2S_RefreshEntanglementHero=3175 S2C_RefreshEntanglementHero=3176

C2S_GetFormationInfo=3200 S2C_GetFormationInfo=3201 C2S_SetUpgradeFormation=3202 S2C_SetUpgradeFormation=3203
C2S_SetUsingFormationID=3204 S2C_SetUsingFormationID=3205

C2S_GetNewcomerQuestInfo=3250 S2C_GetNewcomerQuestInfo=3251 C2S_GetNewcomerQuestReward=3252
S2C_GetNewcomerQuestReward=3253

C2S_GetCommissionInfo=3300 S2C_GetCommissionInfo=3301 C2S_SetCommissionPos=3302 S2C_SetCommissionPos=3303

C2S_SetTrainingRoomPos=3400 S2C_SetTrainingRoomPos=3401 C2S_GetTrainingRoomState=3402 S2C_GetTrainingRoomState=3403

C2S_TechnologyLvUp=3430 S2C_TechnologyLvUp=3431 S2C_TechnologyTreeUpdate=3432

S2C_UpdateAllRandomQuestData=3460 C2S_StartRandomQuest=3461 S2C_StartRandomQuest=3462 C2S_FinishRandomQuest=3463
S2C_FinishRandomQuest=3464 C2S_RefreshRandomQuest=3465 S2C_RefreshRandomQuest=3466 C2S_ReceivePointReward=3467
S2C_ReceivePointReward=3468

C2S_GetManufactureInfo=3600 S2C_GetManufactureInfo=3601 C2S_ManufactureStart=3602 S2C_ManufactureStart=3603
S2C_ManufactureEnd=3604

C2S_GetDrawCardInfo=3650 S2C_GetDrawCardInfo=3651 C2S_GetMaxReward=3652 S2C_GetMaxReward=3653 C2S_GetOneDrawCard=3654
S2C_GetOneDrawCard=3655 C2S_GetTenDrawCard=3656 S2C_GetTenDrawCard=3657 C2S_OpenDrawCard=3658 S2C_OpenDrawCard=3659
C2S_ChatRecord=3660

AC_ServerListReq=3900 AC_ServerListResp=3901 AC_LoginAccountReq=3902 AC_LoginAccountResp=3903 CT_ChatMessageReq=3904
CT_ChatMessageResp=3905 CT_SendChatMessageReq=3906 CT_SendChatMessageResp=3907 CT_SendSystemMessageReq=3908
CT_SendSystemMessageResp=3909

C2S_GuildBossChallenge=4000 S2C_GuildBossChallenge=4001 C2S_GuildBossSweep=4002 S2C_GuildBossSweep=4003
C2S_GuildBossScoreTakeReward=4004 S2C_GuildBossScoreTakeReward=4005 C2S_GuildPubBossData=4006 S2C_GuildPubBossData=4007
C2S_OpenGuildPubBoss=4008 S2C_OpenGuildPubBoss=4009 C2S_GuildPubBossChallenge=4010 S2C_GuildPubBossChallenge=4011

C2S_GetChallengeData=4100 S2C_GetChallengeData=4101 C2S_SetChallengeId=4102 S2C_SetChallengeId=4103
C2S_StartChallenge=4104 S2C_StartChallenge=4105 C2S_GiveUpChallenge=4106 S2C_GiveUpChallenge=4107

C2S_GetGuildBuilding=4200 S2C_GetGuildBuilding=4201 C2S_GuildPlayerActiveSkin=4202 S2C_GuildPlayerActiveSkin=4203
C2S_GuildPlayerUseSkin=4204 S2C_GuildPlayerUseSkin=4205 C2S_GuildPlayerSettleRoom=4206 S2C_GuildPlayerSettleRoom=4207
C2S_GuildPlayerRoomFurnitureSave=4208 S2C_GuildPlayerRoomFurnitureSave=4209 C2S_GuildPlayerMoveToNewRoom=4210
S2C_GuildPlayerMoveToNewRoom=4211 S2C_GuildPlayerRoomData=4212

C2S_GetArenaRankData=4300 S2C_GetArenaRankData=4301 C2S_GetArenaMatchData=4302 S2C_GetArenaMatchData=4303
C2S_GetArenaRecord=4304 S2C_GetArenaRecord=4305 C2S_PurchaseArenaCount=4306 S2C_PurchaseArenaCount=4307

LoginChatRequest=4400 LoginChatResponse=4401 KeepAliveRequest=4402 KeepAliveResponse=4403 ChatPlayerUpdateRequest=4404
ChatPlayerUpdateResponse=4405 SendChatMessageRequest=4406 SendChatMessageResponse=4407 ChatMessageNotice=4408
OfflineChatMessageNotice=4409 ChatFriendListNotice=4410 ChatFriendAddRequest=4411 ChatFriendAddResponse=4412
ChatFriendDeleteRequest=4413 ChatFriendDeleteResponse=4414

C2S_RequestMiniGameFurnitureStackingCurrentInfo=4500 S2C_ResponseMiniGameFurnitureStackingCurrentInfo=4501
C2S_RequestMiniGameFurnitureStackingGameStart=4502 S2C_ResponseMiniGameFurnitureStackingGameStart=4503
C2S_RequestMiniGameFurnitureStackingGameOver=4504 S2C_ResponseMiniGameFurnitureStackingGameOver=4505
C2S_RequestMiniGameFurnitureStackingBuyPlayTimes=4506 S2C_ResponseMiniGameFurnitureStackingBuyPlayTimes=4507
C2S_RequestMiniGameFurnitureStackingReceiveReward=4508 S2C_ResponseMiniGameFurnitureStackingReceiveReward=4509
)";

// Gives both tests the enum by reflection, so names can be looked up from text and values walked
// by index. An id added to the schema is therefore seen by the tests without being named in C++
// code, and it makes the totals fail until the list and the numbers are brought up to date.
const google::protobuf::EnumDescriptor& Ids() {
    // The descriptor belongs to protobuf's generated pool and lives until the program ends. The
    // reference, and the value pointers taken from it in the tests, stay valid and must not be
    // deleted.
    return *Proto::MsgID_descriptor();
}

// Works in two steps. The loop shows that what is listed exists in the enum with the same number;
// the totals then show that the enum holds nothing beyond the list. A new request with its reply
// needs two entries in the list, 1081 in place of 1079 here, and 439 in place of 438 in the next
// test if the two names differ only in their prefix.
TEST(MessageIds, EachNameHasItsNumberAndNoOtherIdExists) {
    // Braces are needed: with round brackets the line would declare a function taking a string
    // called kCatalogue. The stream splits at white space, so line breaks and the blank lines
    // between blocks carry no meaning, but an entry may hold no space. "S2C_Code = 51" would be
    // read as three entries, and the first of them has no digits to convert.
    std::istringstream pairs{std::string(kCatalogue)};
    // Collects the listed names that the enum knows. A name that is not found never gets in, and
    // one listed twice counts once, so the size is the number of distinct names confirmed, not the
    // number of entries read.
    std::set<std::string> names;
    // The loop ends when the stream has no further word to give. The order of the entries does not
    // matter, as each is looked up on its own; the blocks and rising numbers only help a reader.
    for (std::string pair; pairs >> pair;) {
        // For "S2C_Code=51" this is 8: the name is the eight characters before it and the number
        // starts at 9. Without an equals sign it would be npos, the whole word would become the
        // name, and npos + 1 would wrap to 0, so the conversion below would be handed the name
        // itself.
        const size_t equals = pair.find('=');
        // Cutting at the sign rather than at the first digit matters because names contain digits
        // themselves, as in C2S_ActivitySign7Reward or in the prefix C2S_.
        const std::string name = pair.substr(0, equals);
        // The lookup compares the bare value name letter for letter, including case, and gives
        // null if there is no such value. Names such as C2S_AreanFarm, C2S_MutilMine and
        // S2C_PlayerAttrUpdata must therefore be spelled in the list just as they are in the
        // schema; changing one side alone counts as a different name.
        const google::protobuf::EnumValueDescriptor* id = Ids().FindValueByName(name);
        // This has to come before the number is read, since a null result has none to read.
        if (!id) {
            // Records the failure without leaving the test, so a single run names all the entries
            // that the enum lacks. FAIL() would return at the first of them.
            ADD_FAILURE() << name << " is missing";
            // Skipping the rest also keeps the name out of the set. If one value is renamed in the
            // schema alone, the set ends with 1078 names while the enum still has 1079, so both
            // totals fail as well as this entry.
            continue;
        }
        // For "W2CB_Check=1804" the sign is at 10, so the digits are read from 11 and give 1804.
        // The conversion stops at the first character that is not a digit, so a stray comma after
        // the number would go unnoticed, while a text without leading digits throws and ends the
        // test. The name is added to the message because two differing numbers alone would not
        // tell which entry is meant.
        EXPECT_EQ(id->number(), std::stoi(pair.substr(equals + 1))) << name;
        // The second part of the result is false if the name was already in the set. Without this
        // check a repeated entry would show only if it had replaced another one and so lowered the
        // total. It compares names alone: two different names with one number would pass here,
        // each being judged by its own entry.
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
    }
    // Guards against the list and the schema shrinking together. If an id were removed from both,
    // the loop would find no fault and the next comparison would be 1078 against 1078; only this
    // fixed number would fail. It has to be raised by one for each name added.
    EXPECT_EQ(names.size(), 1079);
    // Names in the set were all found in the enum, so equal sizes leave no room for a value that
    // is not listed. If this fails alone, the schema has an extra value, and the message gives the
    // two totals but not its name. The list starts at 1, so adding a zero value, which proto3
    // demands as the first of an enum, would also fail here until it is listed.
    EXPECT_EQ(Ids().value_count(), names.size());
}

// A request and its reply belong together when their names are equal after the prefix, as with
// C2S_GetMail=126 and S2C_GetMail=127. Pairs that are named in another way are not checked, even
// when they are neighbours: C2S_RequestMiniGameCarList and S2C_ResponseMiniGameCarList differ
// after the prefix, and so do C2S_BuildingSaveRoomReq and S2C_BuildingSaveRoomRes.
TEST(MessageIds, AReplyIsNumberedOneAboveItsRequestButForThree) {
    // Maps the name without its prefix to reply number minus request number. The first gap is 51,
    // as the list has no ids from 1104 to 1153. The second is 2, because
    // C2S_BuySlotMachineGamesItem holds 2613 in between. The third is negative since the reply,
    // 2224, comes before its request, 2225. The keys must have the form that the loop stores,
    // without C2S_ or S2C_.
    const std::map<std::string, int> irregular = {
        {"ProfessionSkillEnhance", 1154 - 1103}, {"SlotMachineGamesDraw", 2614 - 2612}, {"GiftPackCashReserve", -1}};
    // Holds only the gaps that are not 1. As a map it is sorted by name, so the order in which the
    // enum declares its values has no effect on the comparison at the end.
    std::map<std::string, int> found;
    // Needed beside the map because a pair that stops matching leaves no trace there. If the reply
    // to C2S_GetMail were renamed, the found gaps would still equal the expected ones, and only
    // this count would drop, to 437.
    int pairs = 0;
    // The index is a position in the declaration and not an id. If the enum is declared in the
    // order of the list, C2S_EnterGame stands at index 5 and has the number 101, which is why
    // numbers are always taken from number() and not from i.
    for (int i = 0; i < Ids().value_count(); ++i) {
        // This is the plain name, without package or enum in front. The prefix test and the cut
        // after four characters depend on that; a full name would begin with the package and fail
        // the prefix test.
        const std::string& name = Ids().value(i)->name();
        // Starting from the request side counts each pair once. It also leaves out the ids with
        // other prefixes or none, so LoginChatRequest=4400 and LoginChatResponse=4401 are not
        // looked at although they are neighbours, and neither are the AC_ and CT_ ids.
        if (!name.starts_with("C2S_")) continue;
        // Four is the length of "C2S_". From C2S_HeroAdd this builds S2C_HeroAdd, which is then
        // looked up by its exact name, wherever in the enum it is declared.
        const auto* reply = Ids().FindValueByName("S2C_" + name.substr(4));
        // Having no reply of the same name is allowed and is not reported: C2S_LogToServer and
        // C2S_BreakHandle have none. A misspelled reply would be passed over here as well, and
        // only the number of pairs would give it away.
        if (!reply) continue;
        // Counted before the gap is judged, so the total includes the three irregular pairs: 435
        // with a gap of 1 and 3 with another.
        ++pairs;
        // The difference is signed, so a reply numbered below its request is caught too.
        // C2S_HeroAdd=299 with S2C_HeroAdd=300 gives 1 and stores nothing, while
        // C2S_SlotMachineGamesDraw=2612 with its reply at 2614 stores 2 under
        // SlotMachineGamesDraw.
        if (const int gap = reply->number() - Ids().value(i)->number(); gap != 1) found[name.substr(4)] = gap;
    }
    // Goes up by one for each request added with a reply of the same name, even if their gap is 1
    // and the map below stays as it is. A request or reply added alone leaves it unchanged but
    // still alters the total in the first test.
    EXPECT_EQ(pairs, 438);
    // Equality works both ways. A new pair with another gap adds a key and fails, and so does
    // renumbering one of the three so that its gap becomes 1, because its expected key is then no
    // longer found. The numbers count as well: a gap of 3 in place of 2 would not pass.
    EXPECT_EQ(found, irregular);
}

}  // namespace
}  // namespace adit::net
