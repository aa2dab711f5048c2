#include "engine/render/display.h"

#include "base/statics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/screen.h"

namespace adit::engine {

Display& Display::Instance() {
    return base::Static<Display>();
}

const Bitmap& Display::Draw() {
    Painter painter(SurfaceOf(nullptr));
    if (std::exchange(m_Drawing, true)) return m_Picture;

    painter.Clear(Color::Black());
    Camera::All(m_Cameras);
    for (const Handle<Camera>& camera : m_Cameras)
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
    Overlays.RaiseGuarded(painter);
    for (Pixel& pixel : m_Picture.Pixels()) pixel.a = 255;

    m_Drawing = false;
    return m_Picture;
}

Bitmap& Display::SurfaceOf(const Handle<RenderTexture>& target) {
    if (target) return target->Surface();
    const Screen& screen = Screen::Instance();
    if (m_Picture.Width() != screen.Width() || m_Picture.Height() != screen.Height())
        m_Picture = Bitmap(screen.Width(), screen.Height());
    return m_Picture;
}

void Display::Copy(const Texture& source, const Handle<RenderTexture>& target, const Material* material) {
    Painter painter(SurfaceOf(target));
    const Rect whole{0, 0, static_cast<float>(painter.Width()), static_cast<float>(painter.Height())};
    painter.DrawRect(whole, material ? material->Tint() : Color::White(), {.texture = &source, .replace = true});
}

}  // namespace adit::engine
