#pragma once

#include "base/enum_names.h"
#include "engine/component.h"
#include "engine/layers.h"
#include "engine/render/texture.h"

namespace adit::engine {

class Painter;

/// What a camera wipes before it draws. Skyboxes are not drawn, so the first two both give the background colour; the
/// last two both draw over what is there.
enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

constexpr auto EnumNames(ClearFlags) {
    return base::Names<ClearFlags>({{"Skybox", ClearFlags::Skybox},
                                    {"SolidColor", ClearFlags::SolidColor},
                                    {"Depth", ClearFlags::Depth},
                                    {"Nothing", ClearFlags::Nothing}});
}

enum class DepthTextureMode { None = 0, Depth = 1 };

constexpr auto EnumNames(DepthTextureMode) {
    return base::Names<DepthTextureMode>({{"None", DepthTextureMode::None}, {"Depth", DepthTextureMode::Depth}});
}

/// Looks along its object's z axis, and draws what it sees onto the screen or into a render texture. Its screen points
/// are in pixels of that target; their z is the distance ahead of the camera, in world units.
class Camera final : public Component {
public:
    /// The enabled cameras on active objects, in the order in which they draw: by depth, then oldest first.
    static std::vector<Handle<Camera>> All();

    /// As above, into a list that the caller keeps from frame to frame.
    static void All(std::vector<Handle<Camera>>& cameras);

    /// The oldest enabled camera whose object has the tag "MainCamera". Empty when there is none.
    static Handle<Camera> Main();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

    /// Half the width and height, in world units, of what it sees at that distance.
    Vector2 HalfViewAt(float distance) const;

    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    /// Viewport points are screen points that run from 0 to 1 across the target.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;

    /// It starts on the near plane.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;

    /// After the division by w, what it sees runs from -1 to 1 on each axis.
    Matrix4 WorldToClip() const;

    /// Takes over the other's settings, position and rotation.
    void CopyFrom(Camera& other);

    /// Draws now, enabled or not. A call from within its own drawing does nothing.
    void Render();

    /// Raised when it has drawn, for effects that rework its target.
    base::Event<> Rendered;

    void Describe(Fields& fields) override;

    /// In degrees, from the bottom edge to the top.
    float fieldOfView = 60;
    bool orthographic = false;

    /// Half the height that an orthographic camera sees.
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    float depth = 0;
    LayerMask cullingMask = LayerMask::Everything();
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor = Color::Black();

    /// Empty for the screen.
    Handle<RenderTexture> targetTexture;

    // Only kept.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    bool useOcclusionCulling = true;

private:
    void OnEnable() override;
    void OnDisable() override;

    Vector3 PixelScale() const { return Vector3(PixelWidth(), PixelHeight(), 1); }
    Matrix4 WorldToView() const;
    void DrawRenderers(Painter& painter) const;

    bool m_Rendering = false;
};

/// Circles its object around a target as the mouse moves, facing the target. With no target it turns on the spot.
class FreeLookCamera final : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Transform> target;
    float degreesPerPixel = 0.25f;

private:
    void OnLateFrame() override;
};

}  // namespace adit::engine
