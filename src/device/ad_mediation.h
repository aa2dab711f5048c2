#pragma once

#include <string>

#include "base/event.h"
#include "engine/maths.h"

namespace adit::device {

struct AdInfo {
    std::string adUnitId;

    /// "banner" or "rewarded".
    std::string format;
    std::string network;
    std::string creativeId;

    /// In US dollars.
    double revenue = 0;

    std::string ToString() const;
};

struct AdError {
    enum Code : int32_t { kNotInitialized = 1, kNoFill, kUnknownUnit, kDisplayFailed };

    int32_t code = 0;
    std::string message;

    std::string ToString() const;
};

struct AdReward {
    std::string label;
    int32_t amount = 0;

    std::string ToString() const;
};

enum class BannerAnchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

/// The ad-mediation SDK. It is called on the main thread and raises its events there, later.
class AdMediation {
public:
    /// Every event starts with the ad unit's id.
    template <class... Records>
    using Event = base::Event<const std::string&, const Records&...>;

    struct Privacy {
        bool userConsent = false;
        bool ageRestricted = false;
        bool doNotSell = false;
    };

    static AdMediation& Instance();
    virtual ~AdMediation() = default;

    Event<AdInfo> BannerLoaded, BannerClicked, BannerRevenuePaid, BannerExpanded, BannerCollapsed;
    Event<AdInfo> RewardedLoaded, RewardedDisplayed, RewardedClicked, RewardedHidden, RewardedRevenuePaid;
    Event<AdError> BannerLoadFailed, RewardedLoadFailed;
    Event<AdError, AdInfo> RewardedFailedToDisplay;
    Event<AdReward, AdInfo> RewardReceived;

    virtual void SetSdkKey(std::string key) = 0;
    virtual void SetUserId(std::string userId) = 0;
    virtual void Initialize() = 0;

    virtual void SetPrivacy(Privacy privacy) = 0;
    virtual Privacy GetPrivacy() const = 0;

    /// An anchor that is none of the nine is an error. A banner that exists moves to the new one.
    virtual void CreateBanner(const std::string& unit, BannerAnchor anchor) = 0;
    virtual void SetBannerParameter(const std::string& unit, std::string key, std::string value) = 0;
    virtual void LoadBanner(const std::string& unit) = 0;
    virtual void SetBannerVisible(const std::string& unit, bool visible) = 0;
    virtual void SetBannerAutoRefresh(const std::string& unit, bool refresh) = 0;

    /// In screen pixels. Empty for a banner that was never created.
    virtual engine::Rect BannerLayout(const std::string& unit) const = 0;

    /// A negative width stands for the screen's.
    virtual float AdaptiveBannerHeight(float width) const = 0;

    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) const = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;

    virtual void ShowMediationDebugger() = 0;
    virtual void ShowCreativeDebugger() = 0;
};

}  // namespace adit::device
