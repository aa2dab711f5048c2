#pragma once

#include <array>
#include <span>

#include "base/enum_names.h"
#include "engine/component.h"
#include "engine/maths.h"

namespace adit::engine {

/// Cube and sphere are 1 across. The plane is 10 by 10 and faces up; the quad is 1 by 1 and faces along -z.
enum class PrimitiveType { None, Cube, Sphere, Plane, Quad };

constexpr auto EnumNames(PrimitiveType) {
    return base::Names<PrimitiveType>({{"None", PrimitiveType::None},
                                       {"Cube", PrimitiveType::Cube},
                                       {"Sphere", PrimitiveType::Sphere},
                                       {"Plane", PrimitiveType::Plane},
                                       {"Quad", PrimitiveType::Quad}});
}

/// Triangles, which are seen from the side on which their corners run clockwise.
class Mesh final : public Object {
public:
    struct Piece {
        Handle<Mesh> mesh;
        Matrix4 matrix;
    };

    /// The one mesh of that shape, which all share. Empty for `None`.
    static Handle<Mesh> Primitive(PrimitiveType type);

    /// Becomes the pieces, each moved by its matrix. One without a mesh is skipped.
    void Combine(std::span<const Piece> pieces);

    Bounds LocalBounds() const;

    /// Zero for a vertex that `uv` does not reach.
    Vector2 UvOf(size_t vertex) const { return vertex < uv.size() ? uv[vertex] : Vector2(); }

    /// Calls `visit` with the three vertex numbers of each triangle, in the order that is clockwise once `matrix` has
    /// moved, and perhaps mirrored, the mesh. One that names a vertex which the mesh lacks is left out.
    template <class Visit>
    void ForEachTriangle(const Matrix4& matrix, const Visit& visit) const {
        const size_t mirrored = Mirrors(matrix) ? 1 : 0;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const std::array corners{triangles[i], triangles[i + 1 + mirrored], triangles[i + 2 - mirrored]};
            if (std::max({corners[0], corners[1], corners[2]}) < vertices.size()) visit(corners);
        }
    }

    void Describe(Fields& fields) override;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;

private:
    static bool Mirrors(const Matrix4& matrix);
};

/// With no points, a box of no size at the origin.
Bounds BoundsAround(std::span<const Vector3> points);

/// Holds the mesh that the mesh renderer of its object draws.
class MeshFilter final : public Component {
public:
    ~MeshFilter() override { DestroyImmediate(m_Owned); }

    Handle<Mesh> SharedMesh() const { return m_Mesh ? m_Mesh : Mesh::Primitive(m_Primitive); }
    void SetSharedMesh(Handle<Mesh> mesh);

    /// Gives the filter a new empty mesh, which is destroyed with it.
    Mesh& NewMesh();

    void Describe(Fields& fields) override;

private:
    Handle<Mesh> m_Mesh;
    PrimitiveType m_Primitive = PrimitiveType::None;
    Handle<Mesh> m_Owned;
};

/// A new object of the active scene that shows the shape, and is named after it.
Handle<SceneObject> CreatePrimitive(PrimitiveType type);

}  // namespace adit::engine
