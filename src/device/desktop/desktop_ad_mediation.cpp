#include "device/desktop/desktop_ad_mediation.h"

#include <cmath>

#include "base/log.h"
#include "engine/application.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace adit::device {
namespace {

constexpr float kBannerWidth = 320;
constexpr float kBannerHeight = 50;
constexpr double kRefreshSeconds = 30;

void Later(std::function<void()> answer) {
    engine::Application::Instance().Post(std::move(answer));
}

}  // namespace

AdMediation& AdMediation::Instance() {
    return DesktopAdMediation::Instance();
}

DesktopAdMediation& DesktopAdMediation::Instance() {
    return base::Static<DesktopAdMediation>();
}

DesktopAdMediation::DesktopAdMediation()
    : m_Frame(engine::Application::Instance().On(engine::Phase::Services).Subscribe([this] { TendBanners(); })) {}

std::optional<AdError> DesktopAdMediation::LoadFailure() const {
    if (!m_Initialized) return AdError{AdError::kNotInitialized, "the SDK is not initialised"};
    if (loadOutcome != Outcome::Succeed) return AdError{AdError::kNoFill, "no network has an ad"};
    return std::nullopt;
}

AdInfo DesktopAdMediation::NewAd(const std::string& unit, std::string format, double revenue) {
    return {unit, std::move(format), "house", std::to_string(++m_AdsServed), revenue};
}

DesktopAdMediation::Banner* DesktopAdMediation::FindBanner(const std::string& unit) {
    const auto found = m_Banners.find(unit);
    return found == m_Banners.end() ? nullptr : &found->second;
}

void DesktopAdMediation::CreateBanner(const std::string& unit, BannerAnchor anchor) {
    if (anchor < BannerAnchor::TopLeft || anchor > BannerAnchor::BottomRight)
        throw base::Error("{} is not a banner anchor", static_cast<int>(anchor));
    m_Banners[unit].anchor = anchor;
}

void DesktopAdMediation::SetBannerParameter(const std::string& unit, std::string key, std::string value) {
    if (Banner* banner = FindBanner(unit); banner && key == "adaptive_banner") banner->adaptive = value == "true";
}

void DesktopAdMediation::SetBannerVisible(const std::string& unit, bool visible) {
    if (Banner* banner = FindBanner(unit)) banner->visible = visible;
}

void DesktopAdMediation::SetBannerAutoRefresh(const std::string& unit, bool refresh) {
    if (Banner* banner = FindBanner(unit)) banner->refreshes = refresh;
}

void DesktopAdMediation::LoadBanner(const std::string& unit) {
    Later([this, unit] { FinishBannerLoad(unit); });
}

void DesktopAdMediation::FinishBannerLoad(const std::string& unit) {
    Banner* banner = FindBanner(unit);
    if (!banner) return BannerLoadFailed.RaiseGuarded(unit, {AdError::kUnknownUnit, "the banner was not created"});
    if (const auto failure = LoadFailure()) return BannerLoadFailed.RaiseGuarded(unit, *failure);

    banner->ad = NewAd(unit, "banner", 0.0005);
    banner->seenAt.reset();
    BannerLoaded.RaiseGuarded(unit, *banner->ad);
}

void DesktopAdMediation::TendBanners() {
    const double now = engine::Time::Unscaled();
    for (auto& [unit, banner] : m_Banners) {
        if (!banner.visible || !banner.ad) continue;
        if (!banner.seenAt) {
            banner.seenAt = now;
            BannerRevenuePaid.RaiseGuarded(unit, *banner.ad);
        } else if (banner.refreshes && now - *banner.seenAt >= kRefreshSeconds) {
            banner.seenAt = now;
            LoadBanner(unit);
        }
    }
}

engine::Rect DesktopAdMediation::BannerLayout(const std::string& unit) const {
    const auto found = m_Banners.find(unit);
    if (found == m_Banners.end()) return {};

    const Banner& banner = found->second;
    const auto screenWidth = static_cast<float>(engine::Screen::Instance().Width());
    const auto screenHeight = static_cast<float>(engine::Screen::Instance().Height());
    const float width = banner.adaptive ? screenWidth : std::min(kBannerWidth, screenWidth);
    const float height = banner.adaptive ? AdaptiveBannerHeight(width) : kBannerHeight;
    const int column = static_cast<int>(banner.anchor) % 3;
    const int rowFromBottom = 2 - static_cast<int>(banner.anchor) / 3;
    return {(screenWidth - width) * static_cast<float>(column) / 2,
            (screenHeight - height) * static_cast<float>(rowFromBottom) / 2, width, height};
}

float DesktopAdMediation::AdaptiveBannerHeight(float width) const {
    if (width < 0) width = static_cast<float>(engine::Screen::Instance().Width());
    return std::clamp(std::round(width * kBannerHeight / kBannerWidth), kBannerHeight, 2 * kBannerHeight);
}

void DesktopAdMediation::LoadRewarded(const std::string& unit) {
    Later([this, unit] {
        if (const auto failure = LoadFailure()) return RewardedLoadFailed.RaiseGuarded(unit, *failure);
        const AdInfo ad = m_Ready[unit] = NewAd(unit, "rewarded", 0.01);
        RewardedLoaded.RaiseGuarded(unit, ad);
    });
}

void DesktopAdMediation::ShowRewarded(const std::string& unit) {
    if (auto ready = m_Ready.extract(unit)) Later([this, ad = std::move(ready.mapped())] { Play(ad); });
}

void DesktopAdMediation::Play(const AdInfo& ad) {
    if (showOutcome == Outcome::Fail || m_Playing)
        return RewardedFailedToDisplay.RaiseGuarded(ad.adUnitId, {AdError::kDisplayFailed, "the ad cannot play"}, ad);

    m_Playing = ad;
    RewardedDisplayed.RaiseGuarded(ad.adUnitId, ad);
    RewardedRevenuePaid.RaiseGuarded(ad.adUnitId, ad);
    Later([this, ad] {
        m_Playing.reset();
        if (showOutcome == Outcome::Succeed) RewardReceived.RaiseGuarded(ad.adUnitId, {"reward", 1}, ad);
        RewardedHidden.RaiseGuarded(ad.adUnitId, ad);
    });
}

void DesktopAdMediation::Click(const std::string& unit) {
    if (m_Playing && m_Playing->adUnitId == unit) RewardedClicked.RaiseGuarded(unit, *m_Playing);
    if (const Banner* banner = FindBanner(unit); banner && banner->visible && banner->ad)
        for (const auto* event : {&BannerClicked, &BannerExpanded, &BannerCollapsed})
            event->RaiseGuarded(unit, *banner->ad);
}

void DesktopAdMediation::ShowMediationDebugger() {
    base::Log::Info("mediation debugger: {}initialised, {} banners, {} rewarded ads ready", m_Initialized ? "" : "not ",
                    m_Banners.size(), m_Ready.size());
}

void DesktopAdMediation::ShowCreativeDebugger() {
    base::Log::Info("creative debugger: {} ads served", m_AdsServed);
}

}  // namespace adit::device
