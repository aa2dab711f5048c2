/*
 * Adapts the UI to the shape of the screen. ScreenSafeArea turns the safe area from pixels into
 * anchors, which are fractions of the screen, and refits when it is created, resized or given
 * another parent, or when the banner changes. The banner flag is shared by all areas, and an event
 * tells them to read it again. WindowSizeChangeMatch sets the canvas scaling when it is created
 * and does not follow later changes.
 */
#include "game/widgets/screen_fit.h"

#include "engine/fields.h"
#include "engine/screen.h"
#include "game/events/event_manager.h"
#include "script/game_to_lua_interface.h"

namespace adit::game {
namespace {

using engine::Screen;
using engine::Vector2;

constexpr const char* kBannerChange = "BannerChange";

struct Banner {
    bool m_IsShowBanner = false;
};

// Used both to start and to stop listening, so that both name the same method on the same area.
base::Action RefreshOf(ScreenSafeArea* area) {
    return base::Action::Bind<&ScreenSafeArea::RefreshSafeArea>(area);
}

}  // namespace

void ScreenSafeArea::ShowBanner(bool flag) {
    // The flag has to be set before the event, because the listeners read it while they refit.
    base::Static<Banner>().m_IsShowBanner = flag;
    EventManager::Instance().TriggerEvent(kBannerChange);
}

void ScreenSafeArea::Describe(engine::Fields& fields) {
    fields("m_EnableEdgeMin", m_EnableEdgeMin)("m_EnableEdgeMax", m_EnableEdgeMax);
}

void ScreenSafeArea::RefreshSafeArea() {
    ApplySafeArea(Screen::Instance().SafeArea());
}

void ScreenSafeArea::ApplySafeArea(const engine::Rect& safeArea) {
    const bool banner = base::Static<Banner>().m_IsShowBanner;
    if (safeArea == m_AppliedSafeArea && banner == m_IsShowBannerLast) return;

    const Vector2 screen(Screen::Instance().Width(), Screen::Instance().Height());
    engine::UIRect::Placement placement{.anchorMin = {0, 0}, .anchorMax = {1, 1}};
    if (m_EnableEdgeMin) {
        const float bannerHeight = banner ? script::GameToLuaInterface::Instance().GetBannerHeight() : 0;
        // The banner raises only the lower edge. On a screen of 1080 x 2400 with a safe area from
        // (0, 60) and a banner 150 high, the minimum becomes (0, 210 / 2400) = (0, 0.0875).
        placement.anchorMin = (safeArea.Min() + Vector2(0, bannerHeight)) / screen;
    }
    if (m_EnableEdgeMax) placement.anchorMax = safeArea.Max() / screen;
    m_AppliedSafeArea = safeArea;
    m_IsShowBannerLast = banner;

    engine::UIRect& rect = GetRect();
    rect.SetLocalScale({1, 1, 1});
    rect.SetLocalRotation({});
    m_Fitting = true;
    rect.SetPlacement(placement);
    m_Fitting = false;
}

void ScreenSafeArea::OnCreate() {
    UIComponent::OnCreate();
    RefreshSafeArea();
    // The action holds a plain pointer to this area, so one that is already dying must not be
    // subscribed.
    if (!IsDying()) EventManager::Instance().StartListening(kBannerChange, RefreshOf(this));
}

void ScreenSafeArea::OnDestroy() {
    EventManager::Instance().StopListening(kBannerChange, RefreshOf(this));
}

void ScreenSafeArea::OnRectResized() {
    // The fit resizes the rectangle itself, which must not undo an area that a script has just applied.
    if (!m_Fitting) RefreshSafeArea();
}

void WindowSizeChangeMatch::Describe(engine::Fields& fields) {
    fields("m_canvasScaler", m_canvasScaler);
}

void WindowSizeChangeMatch::OnCreate() {
    const Screen& screen = Screen::Instance();
    // The casts keep the fraction, which integer division would drop. 1080 x 2400 gives 2.22 and
    // matches the width; exactly 16:9, as in 1080 x 1920, is not above the limit and matches the
    // height.
    const bool tall = static_cast<float>(screen.Height()) / static_cast<float>(screen.Width()) > 1.7777778f;
    m_canvasScaler->matchWidthOrHeight = tall ? 0 : 1;
}

}  // namespace adit::game
