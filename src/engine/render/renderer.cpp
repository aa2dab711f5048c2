/*
 * Turns what renderers show into world-space triangles and boxes, and keeps the state that they
 * share: material, sorting layer and sorting order. A camera passes itself to AddTriangles, and
 * the mesh and line renderers append to the caller's list, each working out from the camera's
 * sight what faces it or how to turn. Sorting layers are held by name and turned into a place in
 * the list of the settings when asked for. A renderer draws with the shared material until
 * OwnMaterial makes a copy, which SetSharedMaterial drops again.
 */
#include "engine/render/renderer.h"

#include "base/error.h"
#include "engine/application.h"
#include "engine/enabled.h"
#include "engine/fields.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

struct SortingLayerNames : std::vector<std::string> {
    // "Default" goes in first, so it has id 0 whatever the setting holds. Blank entries take no
    // id: "Back, ,Front" gives "Back" 1 and "Front" 2.
    SortingLayerNames() : vector{"Default"} {
        for (const std::string& name : base::Split(Application::Instance().Settings().Text("sortingLayers"), ','))
            if (!base::IsBlank(name)) emplace_back(base::Trim(name));
    }
};

/// The way in which a camera looks at each point of the world.
class Sight {
public:
    explicit Sight(const Camera& camera)
        : m_Eye(camera.GetTransform().Position()),
          m_Forward(camera.GetTransform().Forward()),
          m_Parallel(camera.orthographic) {}

    // An orthographic camera looks the same way everywhere, while a perspective one looks from its
    // eye to the point. The result is not normalized, so callers may rely on its direction only.
    Vector3 Towards(const Vector3& point) const { return m_Parallel ? m_Forward : point - m_Eye; }

private:
    Vector3 m_Eye;
    Vector3 m_Forward;
    bool m_Parallel;
};

}  // namespace

int SortingLayers::NameToId(std::string_view name) {
    const SortingLayerNames& names = base::Static<SortingLayerNames>();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

std::string SortingLayers::IdToName(int id) {
    const SortingLayerNames& names = base::Static<SortingLayerNames>();
    // The cast turns a negative id into a huge number, so this one comparison rejects ids on both
    // sides of the range.
    return static_cast<size_t>(id) < names.size() ? names[id] : "";
}

void Renderer::SetSharedMaterial(Handle<Material> material) {
    // Handing a renderer its own instance must change nothing: going on would destroy that
    // instance and then keep it as the shared material.
    if (m_Own && material == m_Own) return;
    Destroy(std::exchange(m_Own, nullptr));
    m_Shared = std::move(material);
}

Material& Renderer::OwnMaterial() {
    // The copy is made on the first call only, so later calls return the same instance and changes
    // to it add up. Without a shared material it starts as a new, plain one.
    if (!m_Own) m_Own = m_Shared ? m_Shared->Clone() : Create<Material>();
    return *m_Own;
}

Bounds Renderer::WorldBounds() const {
    return WorldBoundsOf(nullptr);
}

Bounds Renderer::WorldBoundsOf(const Handle<Mesh>& mesh) const {
    return (mesh ? mesh->LocalBounds() : Bounds()).Transformed(GetTransform().LocalToWorld());
}

void Renderer::Describe(Fields& fields) {
    // Only the shared material is listed, not the renderer's own instance. The layer goes by name,
    // so reordering the setting changes its id but not which layer it is.
    fields("material", m_Shared)("sortingLayer", m_SortingLayer)("sortingOrder", sortingOrder);
    fields("castShadows", castShadows)("receiveShadows", receiveShadows);
    fields("lightmapIndex", lightmapIndex)("lightmapScaleOffset", lightmapScaleOffset);
}

void Renderer::OnEnable() {
    Enabled<Renderer>::Add(*this);
}

void Renderer::OnDisable() {
    Enabled<Renderer>::Remove(*this);
}

// Null both without a mesh filter and with a filter that holds no mesh; both callers accept that.
Handle<Mesh> MeshRenderer::FilteredMesh() const {
    const Handle<MeshFilter> filter = Owner().GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

void MeshRenderer::AddTriangles(const Camera& camera, std::vector<Vertex>& triangles) const {
    const Handle<Mesh> handle = FilteredMesh();
    if (!handle) return;
    const Mesh& mesh = *handle;
    const Sight sight(camera);
    const Matrix4 toWorld = GetTransform().LocalToWorld();
    const auto vertex = [&](uint32_t i) {
        return Vertex{Vector3(toWorld * Vector4(mesh.vertices[i], 1)), mesh.UvOf(i)};
    };

    mesh.ForEachTriangle(toWorld, [&](const std::array<uint32_t, 3>& corners) {
        const Vertex a = vertex(corners[0]), b = vertex(corners[1]), c = vertex(corners[2]);
        const Vector3 facing = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle is kept when its normal points against the sight. From an eye at the origin,
        // corners (0,0,5), (0,1,5) and (1,0,5) give the normal (0,0,-1) and the sight (0,0,5), so
        // -5, and it is kept. In the opposite winding it gives 5 and is dropped, as is one seen
        // exactly edge-on, which gives 0.
        if (glm::dot(facing, sight.Towards(a.position)) < 0) triangles.insert(triangles.end(), {a, b, c});
    });
}

void LineRenderer::SetPositionCount(int count) {
    // This must come before the resize, where a negative count would turn into an enormous size.
    if (count < 0 || count > kMostPositions) throw base::Error("a line cannot have {} positions", count);
    m_Positions.resize(count);
}

size_t LineRenderer::Checked(int index) const {
    if (index < 0 || index >= PositionCount()) throw base::Error("{} has no position {}", Label(), index);
    return index;
}

Matrix4 LineRenderer::PositionsToWorld() const {
    return useWorldSpace ? Matrix4(1) : GetTransform().LocalToWorld();
}

Bounds LineRenderer::WorldBounds() const {
    if (m_Positions.empty()) return Renderer::WorldBounds();
    Bounds bounds = BoundsAround(m_Positions).Transformed(PositionsToWorld());
    // The positions are only the middle of the band, which reaches half its width to either side.
    // Widths run between the two ends, so the greater one covers the whole line: 1 and 3 add 1.5.
    // They are in world units even when the positions are local, hence added after the transform.
    bounds.extents += std::max(startWidth, endWidth) / 2;
    return bounds;
}

void LineRenderer::AddTriangles(const Camera& camera, std::vector<Vertex>& triangles) const {
    const Sight sight(camera);
    const Matrix4 toWorld = PositionsToWorld();
    const auto point = [&](size_t i) { return Vector3(toWorld * Vector4(m_Positions[i], 1)); };

    // Starting at 1 means that fewer than two positions draw nothing, and that the division by the
    // count less one below never meets zero.
    for (size_t i = 1; i < m_Positions.size(); ++i) {
        // At right angles to both the segment and the sight, so the band shows the camera its full
        // width. It is worked out anew for each segment.
        const Vector3 across = Normalized(glm::cross(sight.Towards(point(i)), point(i) - point(i - 1)));
        const auto edge = [&](size_t at, float v) {
            // The share of positions passed, not of length. In a line of three the second has u
            // 0.5, so widths 1 and 3 give 2 there, and v of 0 and 1 puts the edges 1 to either
            // side.
            const float u = static_cast<float>(at) / static_cast<float>(m_Positions.size() - 1);
            return Vertex{
                point(at) + across * (v - 0.5f) * Lerp(startWidth, endWidth, u), {u, v}, Lerp(startColor, endColor, u)};
        };
        const Vertex first = edge(i - 1, 0), opposite = edge(i, 1);
        // Two triangles that share the diagonal from `first` to `opposite` make up the segment's
        // quad.
        triangles.insert(triangles.end(), {first, edge(i - 1, 1), opposite, first, opposite, edge(i, 0)});
    }
}

void LineRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("positions", m_Positions)("useWorldSpace", useWorldSpace);
    fields("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)("endColor", endColor);
}

void SkinnedMeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("mesh", sharedMesh);
}

void TrailRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("time", time)("emitting", emitting);
}

}  // namespace adit::engine
