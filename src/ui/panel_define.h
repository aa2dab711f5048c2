/*
 * Fixes the constants that the UI's panels share: the layers with their names, the states and
 * tweens of a panel, and a list of UI names. It holds no changing state, and everything in it is
 * known at compile time.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "base/enum_names.h"

namespace adit::ui {

/// The layers of the UI. Each has a panel root of its own.
enum class PanelRootE : int32_t { None = -1, UI = 0, Movie = 1, BackgroundUI = 2 };

// The parameter has no name because only its type matters: it picks the overload for PanelRootE.
// Nothing ties the list to the enum, so a new layer must be added here as well.
constexpr auto EnumNames(PanelRootE) {
    using enum PanelRootE;
    return base::Names<PanelRootE>({{"None", None}, {"UI", UI}, {"Movie", Movie}, {"BackgroundUI", BackgroundUI}});
}

// None is 0, so a value-initialized PanelStateE is None, whereas a value-initialized PanelRootE is
// UI, its None being -1.
enum class PanelStateE : int32_t { None = 0, PreOpen = 1, Opened = 2, PreDestroy = 3 };

enum class PanelTweenE : int32_t { Open = 0, Close = 1 };

struct PanelDefine {
    // Entries are whole names, and a string_view comparison minds their case: "TipsUI" and
    // "tipsUI" differ. The list is not sorted ("BadgeUI" follows "ChipOffUI"), so a lookup needs a
    // linear search, not a binary one.
    static constexpr std::string_view TweenList[] = {
        // clang-format off
        "AbilityNoteUI", "ArenaCombatResultsUI", "ArenaHeroInfoUI", "ArenaRankUI", "ArenaRecordUI", "ArenaRuleUI",
        "AutographUI", "BattleDataUI", "BattlePauseUI", "BattleSetModel", "BossStageCreateRoomUI", "BossStageFightUI",
        "BossStageInfoUI", "BossStageUI", "BuyArenaChallengeTimesUI", "BuyItemUI", "EmailDetailUI", "EmailDetailUI",
        "EmailUI", "EquipdetailinfomationUI", "GetIntelligenceUI", "GetItemPopUI", "HeroAttInfoUI", "HeroInfoUI",
        "HeroStoryUI", "JingjichangFightUI", "LearnIntelligenceUI", "MainLinePlotUI", "MapRewardUI", "MessageBoxUI",
        "NpcSay", "SelectHeadUI", "SettingUI", "ShowLootItemUI", "SpecialequipmentforgingUI",
        "SpecialequipmentgettingUI", "StageMapUI", "SupplementPyValueUI", "SwitchequipUI", "SystemSettingUI", "TalkUI",
        "WeChatUI", "ObtainsourceUI", "OpenSceneMapUI", "FieldRuleUI", "OpenSceneRecoveryofbloodUI", "RedName",
        "ResurrectionUI", "LibraryEquipmentDetail", "SkillCultivationUI", "SkillUpgradeUI", "OpenScenePlayerInfoUI",
        "OpenSceneChangeLineUI", "ClearRedNameUI", "TipsUI", "MakeChipUI", "ChoiceChipUI", "PleaseChoiceCardRuleUI",
        "ChipintensifyUI", "ChipOffUI", "BadgeUI", "BadgeupgradeUI", "LibraryAbilityNoteUI", "VipRechargeUI",
        "ActivityUI", "FirstRechargeUI", "NewFuncOpenUI", "ArenaHighGetUI", "RankUI", "ProfessionSkillRuleUI",
        "ProfessionAbilityRuleUI", "ProfessionChipRuleUI", "ClimpTowerRuleUI", "ClimpTowerAttAddUI", "ClimpTowerRankUI",
        "ClimpTowerChoiceDifficultyUI", "ClimpTowerOneChestUI", "StealShowUI", "AssassinDiscussUI", "AwardPreviewUI",
        "WelfareGiftBagUI", "StageInfoRankUI", "ThiefProfessionTipUI", "PreopenUI", "MysteryMerchantUI",
        "GuildManagerMoneyUI", "HonoraryTitleAttributeUI", "NoticeUI",
        // clang-format on
    };
};

}  // namespace adit::ui
