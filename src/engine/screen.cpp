/*
 * Keeps the size of the drawing surface within what a bitmap allows, raises an event when it
 * changes, and works out the area left inside the insets.
 */
#include "engine/screen.h"

#include "base/statics.h"
#include "engine/application.h"
#include "engine/render/bitmap.h"

namespace adit::engine {

Screen& Screen::Instance() {
    return base::Static<Screen>();
}

Screen::Screen() {
    const base::Settings& settings = Application::Instance().Settings();
    Resize(settings.Int("screenWidth", 540), settings.Int("screenHeight", 960));
    m_InsetMin = {settings.Int("safeAreaLeft"), settings.Int("safeAreaBottom")};
    m_InsetMax = {settings.Int("safeAreaRight"), settings.Int("safeAreaTop")};
}

void Screen::Resize(int width, int height) {
    width = std::clamp(width, 1, Bitmap::kLargestSide);
    height = std::clamp(height, 1, Bitmap::kLargestSide);
    // Compared after clamping, so a request that comes out at the present size raises no event.
    if (width == m_Width && height == m_Height) return;
    m_Width = width;
    m_Height = height;
    Resized.RaiseGuarded();
}

Rect Screen::SafeArea() const {
    // Insets that overlap give 0, not a negative size: 540 less 300 on each side is 0.
    const Vector2 size = Vector2(m_Width, m_Height) - m_InsetMin - m_InsetMax;
    return {m_InsetMin.x, m_InsetMin.y, std::max(size.x, 0.f), std::max(size.y, 0.f)};
}

}  // namespace adit::engine
