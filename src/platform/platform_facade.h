#pragma once

#include "base/log.h"
#include "core/singleton.h"
#include "device/ad_mediation.h"
#include "device/social_sdk.h"
#include "kits/analytics/reports.h"
#include "platform/account/platform_variants.h"

namespace adit::platform {

/// The entry point of the account, ad and analytics services. Their answers go to the script module SDKManager.
class PlatformFacade : public core::Singleton<PlatformFacade> {
public:
    // The account. Until Init() has given a factory, what goes to the variant is an error.

    /// A variant that was built already stays.
    void Init(std::unique_ptr<IPlatformFacadeFactory> factory);
    IPlatformFacade& active();

    int32_t GetPublisherID() { return active().PublisherId(); }
    int32_t GetPlatformId() { return active().PlatformId(); }
    int32_t GetPlatforID() { return active().PlatformId(); }
    int32_t GetSdkInitResult() { return active().InitFlag(); }
    void Login() { active().Login(); }
    void LoginGuest() { active().LoginGuest(); }
    void Exit() { active().Exit(); }
    void SwitchCount() { active().SwitchAccount(); }
    void Pay(const lua::ScriptTable& data) { active().Pay(data); }
    void ReportGameData(const lua::ScriptTable& data) { active().ReportGameData(data); }
    void InitCallBack(int32_t status, const std::string& json) { active().InitCallBack(status, json); }
    void LoginCallBack(int32_t status, const std::string& json) { active().LoginCallBack(status, json); }

    /// The social login. It answers at once for a user who is logged in already.
    void LoginFB();
    void LoginFBCallBack(int32_t status, const std::string& json);
    void Logout() { LogOutFB(); }
    void LogOutFB();

    // Ads.

    /// Only the first call counts.
    void InitAD(const std::string& userId);
    void Agree();
    bool IsAgree() const;

    void InitializeBannerAds(const std::string& unit, int32_t anchor);
    void LoadBanner(const std::string& unit);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void StartBannerAutoRefresh(const std::string& unit);
    void StopBannerAutoRefresh(const std::string& unit);
    float GetAdaptiveBannerHeight() const;

    /// Of the banner that the scripts' GetBannerID names.
    engine::Rect GetBannerLayout() const;

    /// Of the last banner event that had one.
    std::optional<device::AdInfo> GetBannerAdInfo() const { return m_BannerAdInfo; }

    void LoadRewardedAd(const std::string& unit);
    bool IsRewardedAdReady(const std::string& unit) const;

    /// Does nothing, and gives no answer, unless the unit is ready.
    void ShowRewardedAD(const std::string& unit);

    void ShowTestAdView();
    void ShowCreativeDebugger();

    // Analytics.

    /// Starts the kit. From then on every error line is reported.
    void initBI();

    void logCustomEvent(const kits::Text& eventName, const kits::Text& eventId, const kits::ValueMap& params = {});

    /// The same, and the scripts' own analytics sender gets the name too.
    void logCustomEventBq(const kits::Text& eventName, const kits::Text& eventId, const kits::ValueMap& params = {});

    void logAppsFlyerCustomEvent(const kits::Text& /*eventName*/, const kits::ValueMap&) {}
    void setUserIsAgreePrivatePolicy(bool isAgree);

    /// The last attribution answer; empty until there is one.
    std::string GetAttributionJson() const;

    /// Its prices are in cents.
    void logEventPurchase(const kits::PurchaseReport& report);

    void logEventLogin(const kits::LoginReport& report) { report.ToEvent()->TrackEvent(); }
    void trackEventLoading(const kits::LoadingReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventCompletedTutorial(const kits::TutorialReport& report) { report.ToEvent()->TrackEvent(); }
    void trackAd(const kits::AdReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventRegist(const kits::RegisterReport& report) { report.ToEvent()->TrackEvent(); }
    void trackLevel(const kits::LevelReport& report) { report.ToEvent()->TrackEvent(); }
    void trackProduct(const kits::ProductReport& report) { report.ToEvent()->TrackEvent(); }

private:
    void CallBack(const device::SocialSdk::LoginResult& result);
    void SubscribeToBanners();
    void HandleLog(const base::LogLine& line);

    std::unique_ptr<IPlatformFacadeFactory> m_Factory;
    engine::Handle<IPlatformFacade> m_InnerPlatform;

    bool m_ADInitFlag = false;
    bool m_HearsBanners = false;
    std::optional<device::AdInfo> m_BannerAdInfo;

    base::Subscription m_LogHook;

    // The plugin writes the attribution on a thread of its own.
    mutable std::mutex m_AttributionLock;
    std::string m_AttributionJson;
};

}  // namespace adit::platform
