/*
 * Builds the primitive shapes, merges meshes and gives them to scene objects. Each primitive is
 * made of grids of cells that a function places in space, on first request, and is then shared, so
 * changing its vertices changes it for all users. A mesh filter shows a mesh it was given or one
 * it made and owns.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <map>

#include "base/statics.h"
#include "engine/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

struct PrimitiveMeshes : std::map<PrimitiveType, Handle<Mesh>> {};

/// Adds a sheet of cells. `place` puts a texture coordinate in space: seen from the front, u runs right and v up.
template <class Place>
void AddSheet(Mesh& mesh, uint32_t cells, const Place& place) {
    for (uint32_t row = 0; row <= cells; ++row) {
        for (uint32_t column = 0; column <= cells; ++column) {
            const auto here = static_cast<uint32_t>(mesh.vertices.size());
            // A row has cells + 1 vertices. With one cell, the corners are 0 and 1 below, 2 and 3
            // above, and the triangles 0, 2, 3 and 0, 3, 1 run clockwise from the front.
            const uint32_t above = here + cells + 1;
            mesh.uv.push_back(Vector2(column, row) / static_cast<float>(cells));
            mesh.vertices.push_back(place(mesh.uv.back()));
            // The last row and column only close the cells before them.
            if (row < cells && column < cells)
                mesh.triangles.insert(mesh.triangles.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
}

void AddSquare(Mesh& mesh, uint32_t cells, const Vector3& center, const Vector3& right, const Vector3& up) {
    AddSheet(mesh, cells, [&](const Vector2& uv) { return center + right * (uv.x - 0.5f) + up * (uv.y - 0.5f); });
}

void AddShape(Mesh& mesh, PrimitiveType type) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (type == PrimitiveType::Quad) {
        AddSquare(mesh, 1, {}, x, y);
    } else if (type == PrimitiveType::Plane) {
        AddSquare(mesh, 10, {}, x * 10.f, z * 10.f);
    } else if (type == PrimitiveType::Cube) {
        for (const Vector3& out : {x, -x, y, -y, z, -z}) {
            // For the top and bottom faces, y would be parallel to `out` and the cross product
            // zero.
            const Vector3 up = out.y == 0 ? y : z;
            AddSquare(mesh, 1, out / 2.f, glm::cross(out, up), up);
        }
    } else {
        // The first and last columns meet in space but keep u at 0 and 1, so the texture does not
        // run backwards across the seam.
        AddSheet(mesh, 16, [](const Vector2& uv) {
            const float around = uv.x * 2 * kPi;
            const float ring = std::sin(uv.y * kPi);
            return Vector3(std::cos(around) * ring, -std::cos(uv.y * kPi), std::sin(around) * ring) / 2.f;
        });
    }
}

}  // namespace

Handle<Mesh> Mesh::Primitive(PrimitiveType type) {
    // Relies on Cube being the first shape and Quad the last in the enum.
    if (type < PrimitiveType::Cube || type > PrimitiveType::Quad) return nullptr;
    Handle<Mesh>& mesh = base::Static<PrimitiveMeshes>()[type];
    if (!mesh) {
        mesh = Create<Mesh>();
        mesh->SetName(base::NameOf(type));
        AddShape(*mesh, type);
    }
    return mesh;
}

void Mesh::Combine(std::span<const Piece> pieces) {
    // Made on the side, because this mesh may be one of the pieces.
    std::vector<Vector3> allVertices;
    std::vector<Vector2> allUv;
    std::vector<uint32_t> allTriangles;
    for (const Piece& piece : pieces) {
        if (!piece.mesh) continue;
        const Mesh& mesh = *piece.mesh;
        const auto first = static_cast<uint32_t>(allVertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            allVertices.emplace_back(piece.matrix * Vector4(mesh.vertices[i], 1));
            // Adds one for every vertex, even where the piece has too few, so later pieces keep
            // their own coordinates.
            allUv.push_back(mesh.UvOf(i));
        }
        // Triangles naming a vertex the piece lacks are dropped here; once shifted, they could
        // point into the next piece. With two quads, `first` is 4 for the second, and its corner 3
        // becomes 7.
        mesh.ForEachTriangle(piece.matrix, [&](const std::array<uint32_t, 3>& corners) {
            for (const uint32_t corner : corners) allTriangles.push_back(first + corner);
        });
    }
    vertices = std::move(allVertices);
    uv = std::move(allUv);
    triangles = std::move(allTriangles);
}

Bounds Mesh::LocalBounds() const {
    return BoundsAround(vertices);
}

bool Mesh::Mirrors(const Matrix4& matrix) {
    // The sign of the determinant of the upper 3 by 3 part: a scale of (-1, 1, 1) gives -1 and
    // mirrors, (-1, -1, 1) gives 1 and does not.
    return glm::dot(glm::cross(Vector3(matrix[0]), Vector3(matrix[1])), Vector3(matrix[2])) < 0;
}

void Mesh::Describe(Fields& fields) {
    fields("vertices", vertices)("uv", uv)("triangles", triangles);
}

Bounds BoundsAround(std::span<const Vector3> points) {
    if (points.empty()) return {};
    // Starting from zero would stretch the box to the origin.
    Vector3 min = points.front(), max = points.front();
    for (const Vector3& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Bounds::Between(min, max);
}

void MeshFilter::SetSharedMesh(Handle<Mesh> mesh) {
    m_Mesh = std::move(mesh);
    // Otherwise SharedMesh() would fall back to the old primitive when `mesh` is empty.
    m_Primitive = PrimitiveType::None;
}

Mesh& MeshFilter::NewMesh() {
    // Must come before the handle is overwritten; SetSharedMesh() leaves `m_Owned` alone.
    Destroy(m_Owned);
    m_Owned = Create<Mesh>();
    SetSharedMesh(m_Owned);
    return *m_Owned;
}

void MeshFilter::Describe(Fields& fields) {
    fields("mesh", m_Mesh)("primitive", m_Primitive);
}

Handle<SceneObject> CreatePrimitive(PrimitiveType type) {
    Handle<SceneObject> object = SceneObject::Create(base::NameOf(type));
    object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
    object->AddComponent<MeshRenderer>();
    return object;
}

}  // namespace adit::engine
