/*
 * Puts the ad mediation SDK behind the facade. Requests go straight to the SDK, while its events
 * are logged and relayed to functions of the script module SDKManager. Rewarded events are hooked
 * up by InitAD() and banner events by the first InitializeBannerAds(), each guarded by a flag
 * because a second subscription would deliver every event twice.
 */
#include "core/settings.h"
#include "platform/platform_facade.h"
#include "script/game_to_lua_interface.h"

namespace adit::platform {
namespace {

using device::AdMediation;

AdMediation& Ads() {
    return AdMediation::Instance();
}

/// From now on the event is logged, and handed to the scripts' SDKManager function of that name.
template <class... Records>
void Relay(base::Event<const std::string&, const Records&...>& event, std::string_view name) {
    // The handler keeps `name` as a view, so the text must live as long as the subscription; the
    // string literals passed here do.
    event.Add([name](const std::string& unit, const Records&... records) {
        // Joins the name and each record with line breaks: one record gives two parts, the name
        // and then the record's text. The unit is not part of the log entry.
        base::Log::Info((std::string(name) + ... + ('\n' + records.ToString())));
        // The scripts get the unit first, then a script copy of each record in the event's order.
        script::Util::CallMethod("SDKManager", name, unit, lua::ScriptValue::Copy(records)...);
    });
}

}  // namespace

void PlatformFacade::InitAD(const std::string& userId) {
    // A later call returns before SetUserId(), so a different user id is ignored.
    if (m_ADInitFlag) return;
    AdMediation& ads = Ads();
    // Key and user id are set before Initialize(), so the SDK has both when it starts.
    ads.SetSdkKey(core::Settings().Text("adMediationKey"));
    ads.SetUserId(userId);
    ads.Initialize();

    Relay(ads.RewardedLoaded, "OnRewardedAdLoadedEvent");
    Relay(ads.RewardedLoadFailed, "OnRewardedAdLoadFailedEvent");
    Relay(ads.RewardedDisplayed, "OnRewardedAdDisplayedEvent");
    Relay(ads.RewardedFailedToDisplay, "OnRewardedAdFailedToDisplayEvent");
    Relay(ads.RewardedClicked, "OnRewardedAdClickedEvent");
    Relay(ads.RewardedHidden, "OnRewardedAdHiddenEvent");
    Relay(ads.RewardReceived, "OnRewardedAdReceivedRewardEvent");
    Relay(ads.RewardedRevenuePaid, "OnRewardedAdRevenuePaidEvent");
    m_ADInitFlag = true;
}

void PlatformFacade::Agree() {
    Ads().SetPrivacy({.userConsent = true, .ageRestricted = false, .doNotSell = false});
}

bool PlatformFacade::IsAgree() const {
    return Ads().GetPrivacy().userConsent;
}

void PlatformFacade::InitializeBannerAds(const std::string& unit, int32_t anchor) {
    // The number comes from the caller and is cast without a range check, so it has to be a value
    // of BannerAnchor.
    Ads().CreateBanner(unit, static_cast<device::BannerAnchor>(anchor));
    Ads().SetBannerParameter(unit, "adaptive_banner", "false");
    // The exchange reads and sets the flag in one step. The subscriptions cover the banner events
    // of every unit, so creating a second banner must not add them again.
    if (!std::exchange(m_HearsBanners, true)) SubscribeToBanners();
}

void PlatformFacade::SubscribeToBanners() {
    AdMediation& ads = Ads();
    const auto rememberAndRelay = [this](AdMediation::Event<device::AdInfo>& event, std::string_view name) {
        // The unit is ignored: with two banners, the one whose event came last supplies what
        // GetBannerAdInfo() returns.
        event.Add([this](const std::string&, const device::AdInfo& ad) { m_BannerAdInfo = ad; });
        Relay(event, name);
    };
    rememberAndRelay(ads.BannerLoaded, "OnBannerAdLoadedEvent");
    rememberAndRelay(ads.BannerClicked, "OnBannerAdClickedEvent");
    rememberAndRelay(ads.BannerRevenuePaid, "OnBannerAdRevenuePaidEvent");
    rememberAndRelay(ads.BannerExpanded, "OnBannerAdExpandedEvent");
    rememberAndRelay(ads.BannerCollapsed, "OnBannerAdCollapsedEvent");
    // Relayed without being remembered, so a failed load leaves the last ad's details in place.
    Relay(ads.BannerLoadFailed, "OnBannerAdLoadFailedEvent");

    ads.BannerLoaded.Add([this](const std::string&, const device::AdInfo&) {
        // Reads the layout of the banner the scripts name, which need not be the unit that has
        // just loaded.
        const engine::Rect layout = GetBannerLayout();
        base::Log::Info("banner layout: {} x {} at ({}, {})", layout.width, layout.height, layout.x, layout.y);
    });
}

void PlatformFacade::LoadBanner(const std::string& unit) {
    Ads().LoadBanner(unit);
}

void PlatformFacade::ShowBanner(const std::string& unit) {
    Ads().SetBannerVisible(unit, true);
}

void PlatformFacade::HideBanner(const std::string& unit) {
    Ads().SetBannerVisible(unit, false);
}

void PlatformFacade::StartBannerAutoRefresh(const std::string& unit) {
    Ads().SetBannerAutoRefresh(unit, true);
}

void PlatformFacade::StopBannerAutoRefresh(const std::string& unit) {
    Ads().SetBannerAutoRefresh(unit, false);
}

float PlatformFacade::GetAdaptiveBannerHeight() const {
    return Ads().AdaptiveBannerHeight(-1);
}

engine::Rect PlatformFacade::GetBannerLayout() const {
    // The id is asked for on each call, so the result follows the scripts when they switch to
    // another banner.
    return Ads().BannerLayout(script::GameToLuaInterface::Instance().GetBannerID());
}

void PlatformFacade::LoadRewardedAd(const std::string& unit) {
    Ads().LoadRewarded(unit);
}

bool PlatformFacade::IsRewardedAdReady(const std::string& unit) const {
    return Ads().IsRewardedReady(unit);
}

void PlatformFacade::ShowRewardedAD(const std::string& unit) {
    // Readiness is checked at the moment of showing, so a caller need not have asked
    // IsRewardedAdReady() before.
    if (IsRewardedAdReady(unit)) Ads().ShowRewarded(unit);
}

void PlatformFacade::ShowTestAdView() {
    Ads().ShowMediationDebugger();
}

void PlatformFacade::ShowCreativeDebugger() {
    Ads().ShowCreativeDebugger();
}

}  // namespace adit::platform
