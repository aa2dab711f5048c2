/*
 * Records each picture as drawing calls and paints only what differs from the picture before.
 * Draw() first asks Unchanged() whether the last picture may stand; if not, the cameras and
 * overlays record into m_Screen, the region differing from m_Shown is painted, and the two
 * recordings swap places. RememberSources() then keeps what the next check compares. PaintOn()
 * goes through Begin() and then Finish() or Abandon(), which must pair up because paintings into
 * textures share a stack of recordings.
 */
#include "engine/render/display.h"

#include "base/log.h"
#include "base/statics.h"
#include "engine/enabled.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene_revision.h"
#include "engine/screen.h"

namespace adit::engine {

Display& Display::Instance() {
    return base::Static<Display>();
}

const Bitmap& Display::Draw() {
    // A call from within a drawing or a check gets the picture as it stands, instead of recursing.
    if (std::exchange(m_Drawing, true)) return m_Picture;
    m_PaintedPixels = 0;
    m_Stood = Unchanged();
    if (m_Stood && !m_CheckStanding) {
        m_Drawing = false;
        return m_Picture;
    }
    ++m_Draws;
    // Read before anything is drawn, so a change made during the drawing leaves the remembered
    // revision behind and the next picture is drawn again.
    const uint64_t revision = SceneRevision::Now();

    Bitmap& picture = Picture();
    m_Screen.Restart(picture.Width(), picture.Height());
    Painter painter(m_Screen);
    painter.Clear(Color::Black());
    Camera::All(m_Cameras);
    for (const Handle<Camera>& camera : m_Cameras)
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
    Overlays.RaiseGuarded(painter);

    // m_Shown says nothing about a stale picture, so no comparison is made then. Picture() must
    // have run by now, since a new size sets m_Stale.
    const PixelRegion changed = m_Stale ? PixelRegion() : m_Screen.RegionDifferentFrom(m_Shown);
    if (!changed.IsEmpty()) {
        if (m_Stood)
            base::Log::Error("a picture was taken to stand, but columns {} to {} of rows {} to {} of it changed",
                             changed.left, changed.right, changed.from, changed.to);
        m_PaintedPixels += m_Screen.PaintOnto(picture, true, changed);
        ++m_PictureVersion;
    }
    std::swap(m_Screen, m_Shown);
    // A picture painted in parts is not what its last part says.
    if (m_InParts) m_Shown.Restart(0, 0);
    // Needs both flags before they are cleared. m_Stale starts out true, so the first picture is
    // never checkable, the second is drawn too, and the third is the earliest that can stand.
    RememberSources(revision, !m_InParts && !m_Stale);
    m_Stale = m_InParts = false;

    // Drops what was used neither in this picture nor in the one before: at m_Draws 10, an entry
    // drawn in 9 stays and one from 8 goes.
    std::erase_if(m_PaintedBy, [&](const auto& entry) { return entry.second.drawnIn + 1 < m_Draws; });
    m_Drawing = false;
    return m_Picture;
}

// Cheap comparisons come first; the sources' callbacks run only when all of those hold.
bool Display::Unchanged() {
    const Screen& screen = Screen::Instance();
    if (!m_Checkable || m_Stale || SceneRevision::Now() != m_Revision || m_Picture.Width() != screen.Width() ||
        m_Picture.Height() != screen.Height() || !Enabled<Renderer>::All().empty() || !OnlyCheckableListeners())
        return false;
    if (!m_Cameras.empty()) {
        LookCheck cameras(m_CameraLook);
        LookAtCameras(m_Cameras, cameras);
        if (!cameras.Unchanged()) return false;
    }
    return SourcesUnchanged();
}

bool Display::SourcesUnchanged() {
    // A check may add or remove sources: by index, and one removed meanwhile stays in the list until the checks end.
    ++m_Checking;
    bool unchanged = true;
    for (size_t i = 0; unchanged && i < m_Sources.size(); ++i) {
        Added& source = *m_Sources[i];
        if (source.removed) continue;
        try {
            unchanged = source.unchanged();
        } catch (const std::exception& failure) {
            // A check that fails cannot vouch for its source, so the picture is drawn.
            base::Log::Exception(failure, "the check of a picture's source");
            unchanged = false;
        }
    }
    if (--m_Checking == 0 && std::exchange(m_RemovedWhileChecking, false))
        std::erase_if(m_Sources, [](const std::shared_ptr<Added>& source) { return source->removed; });
    return unchanged;
}

base::Subscription Display::AddSource(Source source) {
    auto added = std::make_shared<Added>();
    added->unchanged = source.unchanged ? std::move(source.unchanged) : [] { return false; };
    // Noted before the listeners are moved away. The totals must keep matching the events' own
    // counts, or OnlyCheckableListeners() has every picture drawn.
    const bool cameraDrawn = static_cast<bool>(source.cameraDrawn), overlays = static_cast<bool>(source.overlays);
    added->cameraDrawn = CameraDrawn.Subscribe(std::move(source.cameraDrawn));
    added->overlays = Overlays.Subscribe(std::move(source.overlays));
    m_Sources.push_back(added);
    m_SourcesOfCameraDrawn += cameraDrawn;
    m_SourcesOfOverlays += overlays;
    return base::Subscription([this, weak = std::weak_ptr(added), cameraDrawn, overlays] {
        const std::shared_ptr<Added> source = weak.lock();
        if (!source || std::exchange(source->removed, true)) return;
        // Erasing during a check would shift the indices of the running loop and could destroy the
        // callback being called.
        if (m_Checking > 0)
            m_RemovedWhileChecking = true;
        else
            std::erase(m_Sources, source);
        m_SourcesOfCameraDrawn -= cameraDrawn;
        m_SourcesOfOverlays -= overlays;
        source->cameraDrawn.Cancel();
        source->overlays.Cancel();
    });
}

void Display::RememberSources(uint64_t revision, bool checkable) {
    m_Revision = revision;
    m_Checkable = checkable && Enabled<Renderer>::All().empty() && OnlyCheckableListeners();
    for (const Handle<Camera>& camera : m_Cameras)
        m_Checkable &= camera && !camera->targetTexture && camera->Rendered.Count() == 0;
    if (!m_Checkable) return;
    m_CameraLook.Clear();
    LookAtCameras(m_Cameras, m_CameraLook);
}

// Serves both the making of a look and its check, so both see the same values in the same order.
// One camera is one part and must stay within Look::kMostOfAPart bytes.
template <class Sink>
void Display::LookAtCameras(const std::vector<Handle<Camera>>& cameras, Sink& look) {
    for (const Handle<Camera>& camera : cameras) {
        if (!look.Going()) return;
        const Camera* seen = camera.Get();
        look << seen;
        if (!seen) continue;
        look << seen->fieldOfView << seen->orthographic << seen->orthographicSize << seen->nearClipPlane
             << seen->farClipPlane << seen->depth << seen->cullingMask.value << seen->clearFlags
             << seen->backgroundColor << seen->targetTexture.Get() << seen->PixelWidth() << seen->PixelHeight()
             << seen->Rendered.Count();
    }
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
    // Nested paintings each take the next recording. Held by pointer, an outer one stays in place
    // when the vector grows.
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
        // Set even when the painting is skipped below, so Draw() keeps the entry.
        last->drawnIn = m_Draws;
        // Calls that cover the texture, made again on what they left, leave it as it is.
        if (recording.IsOpaque() && recording == last->recording && last->textureId == target->InstanceId() &&
            last->textureVersion == target->ContentVersion())
            return;
    }

    // Screen calls already recorded mean the texture's present content, so they are painted before
    // it changes.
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

// A painting that threw gives its recording back unpainted; the screen took none.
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
