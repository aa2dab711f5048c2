#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/painter.h"

namespace adit::engine {

class Camera;

/// The sorting layers, in the order in which they are drawn: "Default", then those that the setting `sortingLayers`
/// lists, with commas between them. A layer's id is its place in that order.
struct SortingLayers {
    /// 0, the id of "Default", when no layer has that name.
    static int NameToId(std::string_view name);

    /// Empty when no layer has that id.
    static std::string IdToName(int id);
};

/// Gives its object a look. Cameras draw by sorting layer, then by sorting order, then far to near.
class Renderer : public Component {
public:
    ~Renderer() override { DestroyImmediate(m_Own); }

    /// The material that it was given, which others may use too. With none it is drawn white.
    const Handle<Material>& SharedMaterial() const { return m_Shared; }

    /// This also drops its own instance.
    void SetSharedMaterial(Handle<Material> material);

    /// Its own instance of the material, which it draws with from the first call on. The instance is destroyed with the
    /// renderer, and a copy of the renderer starts again from the shared material.
    Material& OwnMaterial();

    /// Its own instance if it has one, else the shared material.
    const Handle<Material>& DrawnMaterial() const { return m_Own ? m_Own : m_Shared; }

    int SortingLayerId() const { return SortingLayers::NameToId(m_SortingLayer); }
    void SetSortingLayerId(int id) { m_SortingLayer = SortingLayers::IdToName(id); }
    std::string SortingLayerName() const { return SortingLayers::IdToName(SortingLayerId()); }

    /// An unknown name gives "Default".
    void SetSortingLayerName(std::string_view name) { m_SortingLayer = name; }

    /// The box, in the world, around what it shows. With nothing to show it has no size and lies at the object.
    virtual Bounds WorldBounds() const;

    /// Appends, in world space, the triangles that the camera may see.
    virtual void AddTriangles(const Camera& /*camera*/, std::vector<Vertex>& /*triangles*/) const {}

    void Describe(Fields& fields) override;

    int sortingOrder = 0;
    PropertyBlock propertyBlock;

    // Only kept: nothing is lit.
    bool castShadows = true;
    bool receiveShadows = true;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

protected:
    Renderer() = default;

    Bounds WorldBoundsOf(const Handle<Mesh>& mesh) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Material> m_Shared;
    Handle<Material> m_Own;
    std::string m_SortingLayer;
};

/// Draws the mesh of its object's mesh filter.
class MeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override { return WorldBoundsOf(FilteredMesh()); }
    void AddTriangles(const Camera& camera, std::vector<Vertex>& triangles) const override;

private:
    Handle<Mesh> FilteredMesh() const;
};

/// Draws a band through its positions, turned towards the camera.
class LineRenderer final : public Renderer {
public:
    static constexpr int kMostPositions = 1 << 16;

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }

    /// New positions are zero. A count below 0 or above kMostPositions is an error, as is an index outside the count.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const { return m_Positions[Checked(index)]; }
    void SetPosition(int index, const Vector3& position) { m_Positions[Checked(index)] = position; }

    Bounds WorldBounds() const override;
    void AddTriangles(const Camera& camera, std::vector<Vertex>& triangles) const override;
    void Describe(Fields& fields) override;

    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    /// Otherwise the positions are local to the object.
    bool useWorldSpace = true;

private:
    size_t Checked(int index) const;
    Matrix4 PositionsToWorld() const;

    std::vector<Vector3> m_Positions;
};

/// Keeps its state and has the bounds of its mesh, but is not drawn.
class SkinnedMeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override { return WorldBoundsOf(sharedMesh); }
    void Describe(Fields& fields) override;

    Handle<Mesh> sharedMesh;
};

/// The look of its object's particle effect. It keeps its state, but is not drawn.
class ParticleRenderer final : public Renderer {};

/// Keeps its state, but is not drawn.
class TrailRenderer final : public Renderer {
public:
    void Describe(Fields& fields) override;

    /// How many seconds a piece of the trail lasts.
    float time = 5;
    bool emitting = true;
};

}  // namespace adit::engine
