/*
 * Adds the ad calls to LuaToGameInterface and passes them to PlatformFacade, with the banner calls
 * also keeping the screen's safe area in step. The class must be exported before this extends it.
 */
#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "game/widgets/screen_fit.h"
#include "lua/export.h"
#include "platform/platform_facade.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using Unit = const std::string&;

platform::PlatformFacade& Facade() {
    return platform::PlatformFacade::Instance();
}

// The safe area is told about the banner before the banner is shown, and HideBanner undoes both
// steps in reverse. The layout thus counts on a banner for as long as one may be up.
void ShowBanner(Unit unit) {
    game::ScreenSafeArea::ShowBanner(true);
    Facade().ShowBanner(unit);
}

void HideBanner(Unit unit) {
    Facade().HideBanner(unit);
    game::ScreenSafeArea::ShowBanner(false);
}

// True opens the creative debugger and false the test ad view.
void ShowTestAdView(bool list) {
    list ? Facade().ShowCreativeDebugger() : Facade().ShowTestAdView();
}

}  // namespace

// LoadAD, ShowAD and IsLoadAD concern rewarded ads only. A missing user id reaches InitAD as an
// empty text.
void ExportAdOperations() {
    lua::Scope::Extend<Host>()
        .Method("InitADSDK", [](Host&, const kits::Text& userId) { Facade().InitAD(userId.value_or("")); })
        .Method("Agree", [](Host&) { Facade().Agree(); })
        .Method("LoadAD", [](Host&, Unit unit) { Facade().LoadRewardedAd(unit); })
        .Method("ShowAD", [](Host&, Unit unit) { Facade().ShowRewardedAD(unit); })
        .Method("IsLoadAD", [](Host&, Unit unit) { return Facade().IsRewardedAdReady(unit); })
        .Method("InitializeBannerAds", [](Host&, Unit unit, int32_t pos) { Facade().InitializeBannerAds(unit, pos); })
        .Method("LoadBanner", [](Host&, Unit unit) { Facade().LoadBanner(unit); })
        .Forward<&ShowBanner>("ShowBanner")
        .Forward<&HideBanner>("HideBanner")
        .Method("GetBannerLayout", [](Host&) { return Facade().GetBannerLayout(); })
        .Method("GetAdaptiveBannerHeight", [](Host&) { return Facade().GetAdaptiveBannerHeight(); })
        .Method("GetBannerInfo", [](Host&) { return Facade().GetBannerAdInfo(); })
        .Forward<&ShowTestAdView>("ShowTestAdView")
        .Method("PlayAd", [](Host&, const kits::Text&, int32_t) {});
}

}  // namespace adit::api
