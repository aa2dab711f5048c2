#pragma once

#include <map>

#include "device/ad_mediation.h"
#include "device/desktop/outcome.h"

namespace adit::device {

/// Serves house ads, which are never drawn. A rewarded ad plays for a frame and must then be loaded again. A banner
/// pays once for each ad that it shows, and takes a new one every half minute while it is visible.
class DesktopAdMediation final : public AdMediation {
public:
    static DesktopAdMediation& Instance();

    DesktopAdMediation();

    Outcome loadOutcome = OutcomeOf("adLoadOutcome");

    /// Cancel stands for a player who closes the ad before the reward.
    Outcome showOutcome = OutcomeOf("adShowOutcome");

    /// A tap on the visible banner or the playing rewarded ad of that unit.
    void Click(const std::string& unit);

    const std::string& SdkKey() const { return m_SdkKey; }
    const std::string& UserId() const { return m_UserId; }

    void SetSdkKey(std::string key) override { m_SdkKey = std::move(key); }
    void SetUserId(std::string userId) override { m_UserId = std::move(userId); }
    void Initialize() override { m_Initialized = true; }
    void SetPrivacy(Privacy privacy) override { m_Privacy = privacy; }
    Privacy GetPrivacy() const override { return m_Privacy; }

    void CreateBanner(const std::string& unit, BannerAnchor anchor) override;
    void SetBannerParameter(const std::string& unit, std::string key, std::string value) override;
    void LoadBanner(const std::string& unit) override;
    void SetBannerVisible(const std::string& unit, bool visible) override;
    void SetBannerAutoRefresh(const std::string& unit, bool refresh) override;
    engine::Rect BannerLayout(const std::string& unit) const override;
    float AdaptiveBannerHeight(float width) const override;

    void LoadRewarded(const std::string& unit) override;
    bool IsRewardedReady(const std::string& unit) const override { return m_Ready.contains(unit); }
    void ShowRewarded(const std::string& unit) override;

    void ShowMediationDebugger() override;
    void ShowCreativeDebugger() override;

private:
    struct Banner {
        BannerAnchor anchor{};
        bool adaptive = true;
        bool visible = false;
        bool refreshes = true;
        std::optional<AdInfo> ad;

        /// When its ad was first seen, in real seconds.
        std::optional<double> seenAt;
    };

    Banner* FindBanner(const std::string& unit);
    std::optional<AdError> LoadFailure() const;
    AdInfo NewAd(const std::string& unit, std::string format, double revenue);
    void FinishBannerLoad(const std::string& unit);
    void TendBanners();
    void Play(const AdInfo& ad);

    std::string m_SdkKey;
    std::string m_UserId;
    bool m_Initialized = false;
    Privacy m_Privacy;
    int64_t m_AdsServed = 0;
    std::map<std::string, Banner> m_Banners;
    std::map<std::string, AdInfo> m_Ready;
    std::optional<AdInfo> m_Playing;
    base::Subscription m_Frame;
};

}  // namespace adit::device
