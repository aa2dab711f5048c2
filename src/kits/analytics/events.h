#pragma once

#include "kits/analytics/qm_event.h"

// The twelve events. The plugin parses their JSON, so the order of the setters and the spelling of their names are an
// interface.

namespace adit::kits {

struct ActivityEvent : QMAEvent<ActivityEvent> {
    static constexpr std::string_view kAction = "TrackActivity";

    struct EventBuilder : QMAEventBuilder<ActivityEvent, EventBuilder> {
        Setter<Text> ActivityProgressID{this, "ActivityProgressID"};
        Setter<Text> ActivityType{this, "ActivityType"};
        Setter<Text> RewardID{this, "RewardID"};
        Setter<Text> ActivityID{this, "ActivityID"};
        Setter<Text> TopLevelID{this, "TopLevelID"};
        Setter<int64_t> StartTime{this, "StartTime"};
        Setter<int64_t> EndTime{this, "EndTime"};
        Setter<int32_t> UserLevel{this, "UserLevel"};
        Setter<bool> IsFirstActivity{this, "IsFirstActivity"};
    };
};

struct AdEvent : QMAEvent<AdEvent> {
    static constexpr std::string_view kAction = "TrackAd";

    struct EventBuilder : QMAEventBuilder<AdEvent, EventBuilder> {
        Setter<Text> EntryID{this, "EntryID"};
        Setter<Text> PositionID{this, "PositionID"};
        Setter<Text> AdPlatform{this, "AdPlatform"};
        Setter<Text> AdType{this, "AdType"};
        Setter<Text> LevelID{this, "LevelID"};
        Setter<Text> UserLevel{this, "UserLevel"};
        Setter<Text> Type{this, "Type"};
        Setter<Text> TopLevelID{this, "TopLevelID"};
        Setter<Text> AdID{this, "AdID"};
        Setter<int32_t> CoinNum{this, "CoinNum"};
        Setter<int32_t> StarNum{this, "StarNum"};
        Setter<int32_t> DiamondNum{this, "DiamondNum"};
    };
};

struct CCPAEvent : QMAEvent<CCPAEvent> {
    static constexpr std::string_view kAction = "TrackCCPA";

    struct EventBuilder : QMAEventBuilder<CCPAEvent, EventBuilder> {
        Setter<bool> SetIsAgree{this, "IsAgree", {}, false};
    };
};

struct CustomEvent : QMAEvent<CustomEvent> {
    static constexpr std::string_view kAction = "CustomEvent";

    struct EventBuilder : QMAEventBuilder<CustomEvent, EventBuilder> {
        Setter<Text> SetEventID{this, "EventID", "id"};
        Setter<Text> SetEventName{this, "EventName", "name"};
    };
};

struct LevelEvent : QMAEvent<LevelEvent> {
    static constexpr std::string_view kAction = "TrackLevel";

    struct EventBuilder : QMAEventBuilder<LevelEvent, EventBuilder> {
        Setter<int32_t> CoinNum{this, "CoinNum"};
        Setter<int32_t> DiamondNum{this, "DiamondNum"};
        Setter<int32_t> StarNum{this, "StarNum"};
        Setter<int32_t> UsePropCount{this, "UsePropCount"};
        Setter<int32_t> PlayTimes{this, "PlayTimes"};
        Setter<Text> Source{this, "Source"};
        Setter<Text> Type{this, "Type"};
        Setter<Text> Result{this, "Result"};
        Setter<Text> LevelType{this, "LevelType"};
        Setter<Text> UserLevel{this, "UserLevel"};
        Setter<Text> LevelID{this, "LevelID"};
        Setter<Text> ActivityID{this, "ActivityID"};
        Setter<Text> TopLevelId{this, "TopLevelId"};
        Setter<Text> ABTest{this, "ABTest"};
    };
};

struct LoadingEvent : QMAEvent<LoadingEvent> {
    static constexpr std::string_view kAction = "TrackLoading";

    struct EventBuilder : QMAEventBuilder<LoadingEvent, EventBuilder> {
        Setter<int32_t> StepId{this, "StepId"};
        Setter<Text> SessionId{this, "SessionId"};
        Setter<int64_t> LoadingTime{this, "LoadingTime"};
        Setter<bool> IsSuccess{this, "IsSuccess"};
        Setter<int32_t> UpdateTimes{this, "UpdateTimes"};
        Setter<int32_t> UpdateSize{this, "UpdateSize"};
        Setter<Text> IsReturn{this, "IsReturn"};
        Setter<Text> NetWork{this, "NetWork"};
    };
};

struct LoginEvent : QMAEvent<LoginEvent> {
    static constexpr std::string_view kAction = "TrackLogin";

    struct EventBuilder : QMAEventBuilder<LoginEvent, EventBuilder> {
        Setter<int64_t> InTime{this, "InTime"};
        Setter<int64_t> OutTime{this, "OutTime"};
        Setter<Text> UserName{this, "UserName", "name"};
        Setter<Text> Channel{this, "Channel"};
        Setter<Text> Type{this, "Type"};
        Setter<int32_t> StarNum{this, "StarNum"};
        Setter<int32_t> CoinNum{this, "CoinNum"};
        Setter<int32_t> DiamondNum{this, "DiamondNum"};
        Setter<Text> UserLevel{this, "UserLevel"};
        Setter<Text> TopLevelId{this, "TopLevelId"};
    };
};

struct ProductEvent : QMAEvent<ProductEvent> {
    static constexpr std::string_view kAction = "TrackProduct";

    struct EventBuilder : QMAEventBuilder<ProductEvent, EventBuilder> {
        Setter<Text> InLevel{this, "InLevel"};
        Setter<Text> UserLevel{this, "UserLevel"};
        Setter<Text> Source{this, "Source"};
        Setter<Text> PropLevel{this, "PropLevel"};
        Setter<Text> PropName{this, "PropName"};
        Setter<Text> UniqueID{this, "UniqueID"};
        Setter<Text> ItemID{this, "ItemID"};
        Setter<Text> ChangeEvent{this, "ChangeEvent"};
        Setter<Text> TopLevelID{this, "TopLevelID"};
        Setter<Text> PropID{this, "PropID"};
        Setter<Text> Type{this, "Type"};
        Setter<Text> LevelID{this, "LevelID"};
        Setter<Text> PropSource{this, "PropSource"};
        Setter<Text> PropType{this, "PropType"};
        Setter<Text> ABTest{this, "ABTest"};
        Setter<Text> Scene{this, "Scene"};
        Setter<int32_t> PropNum{this, "PropNum"};
        Setter<int32_t> PropNewNum{this, "PropNewNum"};
        Setter<int64_t> PropStartTime{this, "PropStartTime"};
        Setter<int64_t> PropEndTime{this, "PropEndTime"};
    };
};

struct PurchaseEvent : QMAEvent<PurchaseEvent> {
    static constexpr std::string_view kAction = "TrackRevenue";

    struct EventBuilder : QMAEventBuilder<PurchaseEvent, EventBuilder> {
        Setter<Text> Channel{this, "Channel"};
        Setter<Text> ItemName{this, "ItemName"};
        Setter<Text> ItemId{this, "ItemId"};
        Setter<int32_t> Price{this, "Price"};
        Setter<Text> Currency{this, "Currency"};
        Setter<int32_t> USDPrice{this, "USDPrice"};
        Setter<bool> IsTrial{this, "IsTrial"};
        Setter<bool> IsTest{this, "IsTest"};
        Setter<bool> IsScalp{this, "IsScalp"};
    };
};

struct RegisterEvent : QMAEvent<RegisterEvent> {
    static constexpr std::string_view kAction = "TrackRegist";

    struct EventBuilder : QMAEventBuilder<RegisterEvent, EventBuilder> {
        Setter<Text> Channel{this, "Channel"};
        Setter<Text> UserName{this, "UserName", "name"};
    };
};

struct RewardEvent : QMAEvent<RewardEvent> {
    static constexpr std::string_view kAction = "TrackReward";

    struct EventBuilder : QMAEventBuilder<RewardEvent, EventBuilder> {
        Setter<Text> PhaseID{this, "PhaseID"};
        Setter<Text> ActivityProgressID{this, "ActivityProgressID"};
        Setter<Text> ActivityType{this, "ActivityType"};
        Setter<Text> RewardType{this, "RewardType"};
        Setter<Text> RewardLocation{this, "RewardLocation"};
        Setter<Text> RewardID{this, "RewardID"};
        Setter<Text> IsFree{this, "IsFree"};
        Setter<Text> ActivityID{this, "ActivityID"};
        Setter<Text> TopLevelID{this, "TopLevelID"};
        Setter<int32_t> RewardStar{this, "RewardStar"};
        Setter<int32_t> RewardPrice{this, "RewardPrice"};
        Setter<int32_t> RewardDiamond{this, "RewardDiamond"};
        Setter<int32_t> RewardCoin{this, "RewardCoin"};
    };
};

struct TutorialEvent : QMAEvent<TutorialEvent> {
    static constexpr std::string_view kAction = "TrackTutorial";

    struct EventBuilder : QMAEventBuilder<TutorialEvent, EventBuilder> {
        Setter<Text> Type{this, "Type"};
        Setter<Text> State{this, "State"};
        Setter<Text> Channel{this, "Channel"};
        Setter<Text> UserFrom{this, "UserFrom"};
        Setter<int32_t> Times{this, "Times"};
        Setter<Text> UserLevel{this, "UserLevel"};
        Setter<Text> LevelId{this, "LevelId"};
        Setter<Text> ABTest{this, "ABTest"};
    };
};

}  // namespace adit::kits
