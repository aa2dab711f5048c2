#pragma once

#include "base/event.h"
#include "engine/render/painter.h"

namespace adit::engine {

class Camera;
class Material;

/// Makes the picture on the screen. A window asks for one each frame; with no window nothing is drawn until a
/// screenshot or a test asks.
class Display {
public:
    static Display& Instance();

    /// Raised when a camera has drawn its renderers, with a painter on its target, for the canvases that it shows.
    base::Event<Painter&, Camera&> CameraDrawn;

    /// Raised after the last camera, with a painter on the screen, for what lies on top of everything.
    base::Event<Painter&> Overlays;

    /// Draws the world as it is now: black, every camera in its order, the overlays. The picture is opaque, has the
    /// screen's size, and lasts until the next call.
    const Bitmap& Draw();

    /// What a camera or a copy with that target draws on: the screen's picture when the target is empty.
    Bitmap& SurfaceOf(const Handle<RenderTexture>& target);

    /// Stretches `source` over the whole target, in place of what is there, times the tint of the material if given.
    void Copy(const Texture& source, const Handle<RenderTexture>& target, const Material* material = nullptr);

private:
    Bitmap m_Picture;
    std::vector<Handle<Camera>> m_Cameras;
    bool m_Drawing = false;
};

}  // namespace adit::engine
