/*
 * Converts points between world, viewport and screen, and draws the enabled renderers as sorted
 * triangles. HalfViewAt gives the size of the view at a distance, and the projection, the point
 * conversions and the rays all build on it, so they agree with the picture. Render clears the
 * target if asked to, has DrawRenderers collect, sort and paint the triangles, and then raises its
 * events. The list of triangles is shared by all cameras and refilled for each picture. The
 * free-look camera at the end turns its transform from the mouse movement.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <tuple>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/log.h"
#include "base/statics.h"
#include "engine/enabled.h"
#include "engine/fields.h"
#include "engine/number_guards.h"
#include "engine/render/display.h"
#include "engine/render/input.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace adit::engine {
namespace {

/// The triangles of one camera's picture. It keeps its memory from one picture to the next.
struct DrawList {
    // One triangle: three vertices in a row from firstVertex.
    struct Entry {
        int sortingLayer;
        int sortingOrder;
        float nearness;
        size_t firstVertex;
        const Texture* texture;

        // Painting order: layer, then order within it, then the farthest first. The place in the
        // list comes last, so triangles that are equal in the rest keep the order in which they
        // were added.
        auto Rank() const { return std::tie(sortingLayer, sortingOrder, nearness, firstVertex); }
    };

    void Add(const Renderer& renderer, const Camera& camera, const Vector3& forward) {
        // Marks where this renderer's vertices begin; those before it already have their tint and
        // texture coordinates applied.
        const size_t first = vertices.size();
        renderer.AddTriangles(camera, vertices);

        const PropertyBlock& block = renderer.propertyBlock;
        const Material* material = renderer.DrawnMaterial().Get();
        const Color tint =
            material ? material->Tint(block) : block.FindColor(Material::kColor).value_or(Color::White());
        // The renderer's property block takes precedence over its material, and without either the
        // slot is a default one.
        const TextureSlot slot =
            block.FindTexture(Material::kMainTexture).value_or(material ? material->main : TextureSlot());
        for (Vertex& vertex : std::span(vertices).subspan(first)) {
            vertex.uv = vertex.uv * slot.scale + slot.offset;
            vertex.color = vertex.color * tint;
        }

        const int layer = renderer.SortingLayerId();
        // Renderers must add whole triangles, as the loop reads three vertices at a time.
        for (size_t i = first; i < vertices.size(); i += 3) {
            // The sum of the corners orders triangles as their middle would. Corners at a depth of
            // 10 give -30 and at 5 give -15, so the farther triangle sorts first. Leaving out the
            // camera's position shifts all values equally.
            const Vector3 sum = vertices[i].position + vertices[i + 1].position + vertices[i + 2].position;
            entries.push_back({layer, renderer.sortingOrder, Sortable(-glm::dot(sum, forward)), i, slot.texture.Get()});
        }
    }

    std::vector<Vertex> vertices;
    std::vector<Entry> entries;
};

}  // namespace

std::vector<Handle<Camera>> Camera::All() {
    std::vector<Handle<Camera>> cameras;
    All(cameras);
    return cameras;
}

void Camera::All(std::vector<Handle<Camera>>& cameras) {
    cameras.clear();
    for (Camera* camera : Enabled<Camera>::All()) cameras.emplace_back(camera);
    std::sort(cameras.begin(), cameras.end(), [](const Handle<Camera>& a, const Handle<Camera>& b) {
        // The instance id settles equal depths, so the order does not change from frame to frame.
        return std::pair(Sortable(a->depth), a->InstanceId()) < std::pair(Sortable(b->depth), b->InstanceId());
    });
}

Handle<Camera> Camera::Main() {
    for (Camera* camera : Enabled<Camera>::All())
        if (camera->Owner().Tag() == "MainCamera") return camera;
    return nullptr;
}

void Camera::OnEnable() {
    Enabled<Camera>::Add(*this);
}

void Camera::OnDisable() {
    Enabled<Camera>::Remove(*this);
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Instance().Width();
}

int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Instance().Height();
}

// An orthographic view is the same at any distance. In perspective, 60 degrees at a distance of 10
// give 10 * tan(30°), about 5.77, as half the height; an aspect of 2 doubles that for the width.
Vector2 Camera::HalfViewAt(float distance) const {
    const float height = orthographic ? orthographicSize : distance * std::tan(fieldOfView * kRadiansPerDegree / 2);
    return {height * Aspect(), height};
}

Matrix4 Camera::WorldToView() const {
    // The inverse of the camera's placement: the conjugate undoes the rotation, and the position
    // is negated and turned likewise. The object's scale is left out.
    const Quaternion back = glm::conjugate(GetTransform().Rotation());
    return Compose(back * -GetTransform().Position(), back, {1, 1, 1});
}

Matrix4 Camera::WorldToClip() const {
    // A perspective near plane at 0 would have no size, and the projection would divide by zero.
    const float near = orthographic ? nearClipPlane : std::max(nearClipPlane, 0.01f);
    const Vector2 half = HalfViewAt(near);
    // Both are left-handed, with z growing ahead of the camera, and map depth to -1..1. The
    // frustum is given by its edges on the near plane, hence the half view at `near`.
    const auto project = orthographic ? &glm::orthoLH_NO<float> : &glm::frustumLH_NO<float>;
    return project(-half.x, half.x, -half.y, half.y, near, farClipPlane) * WorldToView();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector3 seen(WorldToView() * Vector4(worldPoint, 1));
    const Vector2 half = HalfViewAt(seen.z);
    // In perspective, a point level with the camera has a view of no size, and the division below
    // would fail.
    if (half.y == 0) return {0, 0, seen.z};
    // Dividing by the half view gives -1..1 across the target, which is then moved to 0..1. The z
    // stays a distance, negative behind the camera.
    return {(Vector2(seen) / half + 1.f) / 2.f, seen.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    // Reverses WorldToViewportPoint, so z must be the distance ahead. In perspective a z of 0
    // gives the camera's own position for any x and y.
    const Vector3 seen((Vector2(viewportPoint) * 2.f - 1.f) * HalfViewAt(viewportPoint.z), viewportPoint.z);
    return GetTransform().Position() + GetTransform().Rotation() * seen;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    // The scale has 1 for z, so the distance passes through unchanged.
    return WorldToViewportPoint(worldPoint) * PixelScale();
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(screenPoint / PixelScale());
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    const Vector2 fromCenter = screenPoint / Vector2(PixelScale()) * 2.f - 1.f;
    // How far the ray moves sideways per unit ahead. Orthographic rays are parallel and have none.
    // With a field of view of 90 degrees, the middle of the top edge gives (0, 1), a ray 45
    // degrees upwards.
    const Vector2 slope = orthographic ? Vector2() : fromCenter * HalfViewAt(1);
    return {ScreenToWorldPoint({screenPoint, nearClipPlane}), GetTransform().Rotation() * Normalized({slope, 1})};
}

void Camera::CopyFrom(Camera& other) {
    CopyFields(other, *this);
    GetTransform().SetPosition(other.GetTransform().Position());
    GetTransform().SetRotation(other.GetTransform().Rotation());
}

void Camera::Render() {
    // Sets the flag and reads its former value in one step; it was already set if this call comes
    // from within the camera's own drawing.
    if (std::exchange(m_Rendering, true)) return;
    Invoke([&] {
        Display& display = Display::Instance();
        display.PaintOn(targetTexture, InstanceId(), [&](Painter& painter) {
            if (clearFlags == ClearFlags::Skybox || clearFlags == ClearFlags::SolidColor)
                painter.Clear(backgroundColor);
            DrawRenderers(painter);
            display.CameraDrawn.RaiseGuarded(painter, *this);
        });
        // Raised after PaintOn has returned, whereas CameraDrawn comes while the painter is still
        // in use.
        Rendered.RaiseGuarded();
    });
    m_Rendering = false;
}

void Camera::DrawRenderers(Painter& painter) const {
    // Clearing keeps the capacity, so later pictures seldom allocate. Since the list is shared, no
    // other camera may draw while this one fills or paints it.
    DrawList& list = base::Static<DrawList>();
    list.vertices.clear();
    list.entries.clear();
    const Vector3 forward = GetTransform().Forward();
    for (const Renderer* renderer : Enabled<Renderer>::All())
        if (cullingMask.Contains(renderer->Owner().Layer())) list.Add(*renderer, *this, forward);

    std::sort(list.entries.begin(), list.entries.end(),
              [](const auto& a, const auto& b) { return a.Rank() < b.Rank(); });
    const Matrix4 toClip = WorldToClip();
    // Drawn one by one in sorted order, so later triangles cover earlier ones.
    for (const DrawList::Entry& entry : list.entries)
        painter.Draw(std::span(list.vertices).subspan(entry.firstVertex, 3), toClip, {entry.texture, true});
}

void Camera::Describe(Fields& fields) {
    fields("fieldOfView", fieldOfView)("orthographic", orthographic)("orthographicSize", orthographicSize);
    fields("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)("depth", depth)("cullingMask", cullingMask);
    fields("clearFlags", clearFlags)("backgroundColor", backgroundColor)("targetTexture", targetTexture);
    fields("depthTextureMode", depthTextureMode)("useOcclusionCulling", useOcclusionCulling);
}

void FreeLookCamera::Describe(Fields& fields) {
    fields("target", target)("degreesPerPixel", degreesPerPixel);
}

void FreeLookCamera::OnLateFrame() {
    // Stops short of 90 degrees, where the view would line up with the vertical and the heading
    // would be lost.
    constexpr float kSteepest = 89;
    Transform& transform = GetTransform();
    // With a target, the heading comes from the line to it, so the camera faces it again even if
    // either has moved.
    const Vector3 offset = target ? target->Position() - transform.Position() : transform.Forward();
    const Vector3 angles = ToEuler(LookRotation(offset));
    const Vector2 turn = Input::Instance().MouseDelta() * degreesPerPixel;
    // The remainder brings the angle into -180..180 first: 350 becomes -10, which the clamp would
    // otherwise turn into 89.
    const float pitch = std::clamp(std::remainder(angles.x, 360.f) - turn.y, -kSteepest, kSteepest);
    transform.SetRotation(FromEuler({pitch, angles.y + turn.x, 0}));
    // Goes back from the target by the former distance. The rotation must be set before, because
    // Forward is read from it.
    if (target) transform.SetPosition(target->Position() - transform.Forward() * glm::length(offset));
}

}  // namespace adit::engine
