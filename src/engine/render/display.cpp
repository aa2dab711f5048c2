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
    if (std::exchange(m_Drawing, true)) return m_Picture;
    ++m_Draws;
    m_PaintedPixels = 0;

    Bitmap& picture = Picture();
    m_Screen.Restart(picture.Width(), picture.Height());
    Painter painter(m_Screen);
    painter.Clear(Color::Black());
    Camera::All(m_Cameras);
    for (const Handle<Camera>& camera : m_Cameras)
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
    Overlays.RaiseGuarded(painter);

    const PixelRows changed = m_Stale ? PixelRows() : m_Screen.RowsDifferentFrom(m_Shown);
    if (changed.from < changed.to) {
        m_PaintedPixels += m_Screen.PaintOnto(picture, true, changed);
        ++m_PictureVersion;
    }
    std::swap(m_Screen, m_Shown);
    // A picture painted in parts is not what its last part says.
    if (m_InParts) m_Shown.Restart(0, 0);
    m_Stale = m_InParts = false;

    std::erase_if(m_PaintedBy, [&](const auto& entry) { return entry.second.drawnIn + 1 < m_Draws; });
    m_Drawing = false;
    return m_Picture;
}

Bitmap& Display::Picture() {
    const Screen& screen = Screen::Instance();
    if (m_Picture.Width() != screen.Width() || m_Picture.Height() != screen.Height()) {
        m_Picture = Bitmap(screen.Width(), screen.Height());
        m_Stale = true;
    }
    return m_Picture;
}

Painter Display::Begin(RenderTexture* target) {
    if (!target) {
        if (m_Drawing) return Painter(m_Screen);
        // Outside a picture, straight onto the last one.
        m_Stale = true;
        return Painter(Picture());
    }
    if (m_Depth == m_Scratch.size()) m_Scratch.push_back(std::make_unique<Recording>());
    Recording& recording = *m_Scratch[m_Depth++];
    recording.Restart(target->Width(), target->Height());
    return Painter(recording);
}

void Display::Finish(RenderTexture* target, int32_t source, const Painter& painter) {
    if (!target) {
        m_PaintedPixels += painter.PaintedPixels();
        return;
    }
    Recording& recording = *m_Scratch[--m_Depth];
    if (recording.IsEmpty()) return;

    Painted* last = nullptr;
    if (source != 0) {
        last = &m_PaintedBy[source];
        last->drawnIn = m_Draws;
        // Calls that cover the texture, made again on what they left, leave it as it is.
        if (recording.IsOpaque() && recording == last->recording && last->textureId == target->InstanceId() &&
            last->textureVersion == target->ContentVersion())
            return;
    }

    PaintScreenBefore(*target);
    m_PaintedPixels += recording.PaintOnto(target->Surface());
    if (!last) return;
    std::swap(last->recording, recording);
    last->textureId = target->InstanceId();
    last->textureVersion = target->ContentVersion();
}

void Display::PaintScreenBefore(const RenderTexture& target) {
    if (!m_Drawing || !m_Screen.Reads(target)) return;
    m_PaintedPixels += m_Screen.PaintOnto(m_Picture);
    m_Screen.Restart(m_Screen.Width(), m_Screen.Height());
    m_Stale = m_InParts = true;
}

void Display::Abandon(const RenderTexture* target) {
    if (target) --m_Depth;
}

void Display::Copy(const Texture& source, const Handle<RenderTexture>& target, const Material* material) {
    PaintOn(target, 0, [&](Painter& painter) {
        const Rect whole{0, 0, static_cast<float>(painter.Width()), static_cast<float>(painter.Height())};
        painter.DrawRect(whole, material ? material->Tint() : Color::White(), {.texture = &source, .replace = true});
    });
}

}  // namespace adit::engine
