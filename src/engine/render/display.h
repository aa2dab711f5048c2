#pragma once

#include <memory>
#include <unordered_map>

#include "base/event.h"
#include "engine/render/look.h"
#include "engine/render/painter.h"

namespace adit::engine {

class Camera;
class Material;

/// Makes the picture on the screen. A window asks for one each frame; with no window nothing is drawn until a
/// screenshot or a test asks.
///
/// What is drawn is recorded first. Of the screen only the rectangle in which it differs from the last picture is
/// painted, and a render texture is painted only when it would not come out as it is.
///
/// A picture drawn only from what can be checked cheaply (the scene's revision, which also counts what is drawn into a
/// texture and how a texture is sampled; the cameras' settings; and what the sources drew from) stands as long as none
/// of that changes: nothing is drawn for it. Renderers, cameras that draw into textures, and listeners of CameraDrawn
/// or Overlays that are not part of a source have every picture drawn.
class Display {
public:
    static Display& Instance();

    /// Raised when a camera has drawn its renderers, with a painter on its target, for the canvases that it shows.
    base::Event<Painter&, Camera&> CameraDrawn;

    /// Raised after the last camera, with a painter on the screen, for what lies on top of everything.
    base::Event<Painter&> Overlays;

    /// Listeners of the two events that answer for what they draw.
    struct Source {
        base::Event<Painter&, Camera&>::Listener cameraDrawn;
        base::Event<Painter&>::Listener overlays;

        /// Asked before a picture when the last one may still stand: false if anything that the listeners drew into
        /// that picture from has changed since, or if they cannot tell.
        base::Callback<bool()> unchanged;
    };

    /// Adds the listeners that the source has to the events, for as long as the subscription lives.
    base::Subscription AddSource(Source source);

    /// Draws the world as it is now: black, every camera in its order, the overlays. The picture is opaque, has the
    /// screen's size, and lasts until the next call.
    const Bitmap& Draw();

    /// Whether Draw() is under way, and how many pictures it has drawn, leaving out those that stood.
    bool IsDrawing() const { return m_Drawing; }
    uint64_t DrawnPictures() const { return m_Draws; }

    /// Whether the last Draw() found nothing changed, and so drew nothing.
    bool LastPictureStood() const { return m_Stood; }

    /// From now on a picture that would stand is drawn all the same, and an error is logged if it comes out otherwise:
    /// a test so finds a change that the checks miss.
    void CheckStandingPictures(bool check) { m_CheckStanding = check; }

    /// Changes whenever the picture that Draw() gives does.
    uint64_t PictureVersion() const { return m_PictureVersion; }

    /// How many pixels the last Draw() painted, on the screen and in render textures together.
    size_t PaintedPixels() const { return m_PaintedPixels; }

    /// Lets `draw` paint onto the target, the screen when it is empty. `source` is the instance id of the camera that
    /// paints, or 0 for a painting that is made anew each time.
    template <class Paint>
    void PaintOn(const Handle<RenderTexture>& target, int32_t source, const Paint& draw) {
        RenderTexture* texture = target.Get();
        Painter painter = Begin(texture);
        try {
            draw(painter);
        } catch (...) {
            Abandon(texture);
            throw;
        }
        Finish(texture, source, painter);
    }

    /// Stretches `source` over the whole target, in place of what is there, times the tint of the material if given.
    void Copy(const Texture& source, const Handle<RenderTexture>& target, const Material* material = nullptr);

private:
    /// What a camera last painted into a texture, and what the texture held after that.
    struct Painted {
        Recording recording;
        int32_t textureId = 0;
        uint32_t textureVersion = 0;
        uint64_t drawnIn = 0;
    };

    /// Whether what the last picture was drawn from is as it was.
    bool Unchanged();

    /// Keeps what the picture just drawn was drawn from, for Unchanged().
    void RememberSources(uint64_t revision, bool checkable);
    template <class Sink>
    static void LookAtCameras(const std::vector<Handle<Camera>>& cameras, Sink& look);
    bool OnlyCheckableListeners() const {
        return Overlays.Count() == m_SourcesOfOverlays && CameraDrawn.Count() == m_SourcesOfCameraDrawn;
    }
    bool SourcesUnchanged();

    Painter Begin(RenderTexture* target);
    void Finish(RenderTexture* target, int32_t source, const Painter& painter);
    void Abandon(const RenderTexture* target);

    /// Paints what the screen has recorded so far, before a texture that it reads is drawn into.
    void PaintScreenBefore(const RenderTexture& target);
    Bitmap& Picture();

    Bitmap m_Picture;
    uint64_t m_PictureVersion = 0;
    std::vector<Handle<Camera>> m_Cameras;
    bool m_Drawing = false;
    uint64_t m_Draws = 0;
    size_t m_PaintedPixels = 0;

    /// The screen's calls of this picture, and of the one that it shows.
    Recording m_Screen;
    Recording m_Shown;

    /// The picture holds something else than m_Shown.
    bool m_Stale = true;

    /// This picture was begun before a texture that it reads was drawn into.
    bool m_InParts = false;

    /// Recordings for painting into textures, one for each that is under way.
    std::vector<std::unique_ptr<Recording>> m_Scratch;
    size_t m_Depth = 0;
    std::unordered_map<int32_t, Painted> m_PaintedBy;

    /// The sources, with the subscriptions of their listeners.
    struct Added {
        base::Callback<bool()> unchanged;
        base::Subscription cameraDrawn;
        base::Subscription overlays;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Added>> m_Sources;
    int m_Checking = 0;
    bool m_RemovedWhileChecking = false;
    size_t m_SourcesOfCameraDrawn = 0;
    size_t m_SourcesOfOverlays = 0;

    // What the last picture was drawn from, when it can be checked.
    bool m_Checkable = false;
    uint64_t m_Revision = 0;
    bool m_Stood = false;
    bool m_CheckStanding = false;
    Look m_CameraLook;
};

}  // namespace adit::engine
