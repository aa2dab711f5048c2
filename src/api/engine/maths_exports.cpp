/*
 * Publishes the maths value types to Lua under the Engine scope, with ExportMaths as the entry
 * point that runs the family helpers in turn and then registers curves and layer masks itself.
 * Vectors are built in layers: ExportLinear opens the class with its arithmetic, ExportVector adds
 * components and lengths, and ExportVectors finishes with constructors and constants that suit one
 * size. Colours reuse the bottom layer alone. Text for vectors, colours, quaternions and
 * rectangles goes through VectorText, so they print alike.
 */
#include <glm/gtc/quaternion.hpp>

#include "api/exports.h"
#include "engine/curve.h"
#include "engine/layers.h"
#include "engine/maths.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;
using Maybe = std::optional<float>;

/// What vectors and colours have in common.
template <class V>
lua::ClassExport<V> ExportLinear(std::string_view name) {
    // Two of the __mul overloads differ just in operand order, because Lua hands over the operands
    // as written and both v * 2 and 2 * v must find a match; the third multiplies two values of
    // the class. Division multiplies by the reciprocal, so dividing by 4 scales by 0.25, and a
    // zero divisor gives infinite or NaN components rather than an error.
    return lua::Scope("Engine")
        .Class<V>(name)
        .Static("Lerp", [](const V& from, const V& to, float t) { return Lerp(from, to, t); })
        .Operator("__add", [](const V& a, const V& b) { return a + b; })
        .Operator("__sub", [](const V& a, const V& b) { return a - b; })
        .Operator("__mul", [](const V& a, float k) { return a * k; })
        .Operator("__mul", [](float k, const V& a) { return a * k; })
        .Operator("__mul", [](const V& a, const V& b) { return a * b; })
        .Operator("__div", [](const V& a, float k) { return a * (1 / k); })
        .Operator("__eq", [](const V& a, const V& b) { return a == b; });
}

// Axis is tested against V::length() at compile time, so for a Vector2 the calls with axes 2 and 3
// compile to nothing and add no property. The setter takes the value by reference and writes
// straight into the component.
template <class V, int Axis>
void ExportAxis(lua::ClassExport<V>& table, std::string_view name) {
    if constexpr (Axis < V::length())
        table.Property(
            name, [](V& v) { return v[Axis]; }, [](V& v, float value) { v[Axis] = value; });
}

template <class V>
std::string VectorText(const V& v) {
    std::string text;
    for (int axis = 0; axis < V::length(); ++axis) text += fmt::format("{}{}", axis ? ", " : "(", v[axis]);
    return text + ')';
}

template <class V>
lua::ClassExport<V> ExportVector(std::string_view name) {
    // The four axes are requested whatever the size of V; ExportAxis drops those that V lacks.
    lua::ClassExport<V> table = ExportLinear<V>(name);
    ExportAxis<V, 0>(table, "x");
    ExportAxis<V, 1>(table, "y");
    ExportAxis<V, 2>(table, "z");
    ExportAxis<V, 3>(table, "w");
    // For (3, 4), sqrMagnitude is 25 and skips the square root, while magnitude is 5. A length of
    // 1e-6 or less normalizes to V(), since dividing by a zero length would give NaN components.
    // Negation subtracts from V(), so it too relies on V() being the zero vector.
    return table.Property("magnitude", [](V& v) { return glm::length(v); })
        .Property("sqrMagnitude", [](V& v) { return glm::dot(v, v); })
        .Property("normalized", [](V& v) { return glm::length(v) > 1e-6f ? glm::normalize(v) : V(); })
        .StaticProperty("zero", [] { return V(0); })
        .StaticProperty("one", [] { return V(1); })
        .Static("Dot", [](const V& a, const V& b) { return glm::dot(a, b); })
        .Static("Distance", [](const V& a, const V& b) { return glm::distance(a, b); })
        .Operator("__unm", [](const V& v) { return V() - v; })
        .Operator("__tostring", [](const V& v) { return VectorText(v); });
}

void ExportVectors() {
    // A missing component counts as 0, here and in the larger vectors: x = 1 with no y gives (1,
    // 0).
    ExportVector<Vector2>("Vector2").Constructor(
        [](Maybe x, Maybe y) { return Vector2(x.value_or(0), y.value_or(0)); });

    // Cross is added here and not in ExportVector because glm::cross takes three-component
    // vectors.
    ExportVector<Vector3>("Vector3")
        .Constructor([](Maybe x, Maybe y, Maybe z) { return Vector3(x.value_or(0), y.value_or(0), z.value_or(0)); })
        .StaticProperty("right", [] { return Vector3(1, 0, 0); })
        .StaticProperty("up", [] { return Vector3(0, 1, 0); })
        .StaticProperty("forward", [] { return Vector3(0, 0, 1); })
        .Static("Cross", [](const Vector3& a, const Vector3& b) { return glm::cross(a, b); });

    ExportVector<Vector4>("Vector4").Constructor([](Maybe x, Maybe y, Maybe z, Maybe w) {
        return Vector4(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0));
    });
}

void ExportColor() {
    // Named fields stand in for the indexed axes of ExportVector, so colours get arithmetic and
    // Lerp but no magnitude or Dot. The text operator copies the channels into a Vector4 because
    // VectorText needs length() and indexing.
    ExportLinear<Color>("Color")
        .Constructor([](float r, float g, float b, Maybe a) {
            // Red, green and blue are required, while a missing alpha means 1: (1, 0, 0) becomes
            // {1, 0, 0, 1}.
            return Color{r, g, b, a.value_or(1)};
        })
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .StaticProperty<&Color::White>("white")
        .StaticProperty<&Color::Black>("black")
        .StaticProperty("clear", [] { return Color(); })
        .Operator("__tostring", [](const Color& c) { return VectorText(Vector4(c.r, c.g, c.b, c.a)); });
}

// The components have getters but no setters, so a script changes a rotation by making a new one.
// Slerp clamps t first, so 1.5 stops at the target instead of turning past it.
void ExportQuaternion() {
    using Q = Quaternion;
    // Scripts pass x, y, z, w, but the constructor takes w first. Passing them through unchanged
    // would turn the identity (0, 0, 0, 1) into a half turn about z.
    lua::Scope("Engine")
        .Class<Q>("Quaternion")
        .Constructor([](float x, float y, float z, float w) { return Q(w, x, y, z); })
        .Property("x", [](Q& q) { return q.x; })
        .Property("y", [](Q& q) { return q.y; })
        .Property("z", [](Q& q) { return q.z; })
        .Property("w", [](Q& q) { return q.w; })
        .Property<&ToEuler>("eulerAngles")
        .StaticProperty("identity", [] { return Q(); })
        .Static<&FromEuler>("Euler")
        .Static("Euler",
                [](float x, float y, float z) {
                    return FromEuler({x, y, z});
                })
        .Static("AngleAxis",
                [](float degrees, const Vector3& axis) {
                    // glm::angleAxis expects radians and a unit axis: 90 degrees becomes about
                    // 1.571, and an axis of another length would yield a quaternion that is not a
                    // pure rotation.
                    return glm::angleAxis(degrees * kRadiansPerDegree, Normalized(axis));
                })
        .Static("LookRotation",
                [](const Vector3& forward, std::optional<Vector3> up) {
                    // Without an up vector, the positive y axis is used, the same direction as
                    // Vector3.up.
                    return LookRotation(forward, up.value_or(Vector3(0, 1, 0)));
                })
        .Static("Inverse", [](const Q& q) { return glm::inverse(q); })
        .Static("Slerp", [](const Q& from, const Q& to, float t) { return glm::slerp(from, to, Clamp01(t)); })
        .Operator("__mul", [](const Q& a, const Q& b) { return a * b; })
        .Operator("__mul", [](const Q& q, const Vector3& v) { return q * v; })
        .Operator("__eq", [](const Q& a, const Q& b) { return a == b; })
        .Operator("__tostring", [](const Q& q) { return VectorText(Vector4(q.x, q.y, q.z, q.w)); });
}

void ExportShapes() {
    const lua::Scope scope("Engine");
    // The corners, size and center have no setters, so a script moves or resizes a rectangle
    // through its four fields.
    scope.Class<Rect>("Rect")
        .Constructor<float, float, float, float>()
        .Field<&Rect::x>("x")
        .Field<&Rect::y>("y")
        .Field<&Rect::width>("width")
        .Field<&Rect::height>("height")
        .Property<&Rect::Min>("min")
        .Property<&Rect::Max>("max")
        .Property<&Rect::Size>("size")
        .Property<&Rect::Center>("center")
        .Method<&Rect::Contains>("Contains")
        .Operator("__eq", [](const Rect& a, const Rect& b) { return a == b; })
        .Operator("__tostring", [](const Rect& r) { return VectorText(Vector4(r.x, r.y, r.width, r.height)); });

    scope.Class<Bounds>("Bounds")
        .Constructor([](const Vector3& center, const Vector3& size) {
            // Scripts give the full size while the struct keeps half of it: size (2, 4, 6) is
            // stored as extents (1, 2, 3), and the size property doubles it back.
            return Bounds{center, size / 2.f};
        })
        .Field<&Bounds::center>("center")
        .Field<&Bounds::extents>("extents")
        .Property("size", [](Bounds& bounds) { return bounds.extents * 2.f; })
        .Property<&Bounds::Min>("min")
        .Property<&Bounds::Max>("max")
        .Method<&Bounds::Encapsulate>("Encapsulate")
        .Operator("__eq", [](const Bounds& a, const Bounds& b) { return a == b; });

    scope.Class<Ray>("Ray")
        .Constructor([](const Vector3& origin, const Vector3& direction) {
            // The direction is normalized once on the way in, so (0, 0, 5) is kept as (0, 0, 1).
            // Both fields are read-only to scripts, which therefore cannot replace it with an
            // unnormalized one later.
            return Ray{origin, Normalized(direction)};
        })
        .ReadOnlyField<&Ray::origin>("origin")
        .ReadOnlyField<&Ray::direction>("direction")
        .Method<&Ray::PointAt>("PointAt");
}

}  // namespace

void ExportMaths() {
    ExportVectors();
    ExportColor();
    ExportQuaternion();
    ExportShapes();

    const lua::Scope scope("Engine");
    scope.Class<Curve>("Curve")
        .Static<&Curve::Linear>("Linear")
        .Static<&Curve::EaseInOut>("EaseInOut")
        .Method<&Curve::Evaluate>("Evaluate");

    // Adding masks is a bitwise union, not a sum: 1 + 4 gives 5, but 4 + 4 stays 4. The name
    // lookups come from Layers and are published on this class, so scripts find them beside the
    // masks.
    scope.Class<LayerMask>("LayerMask")
        .Constructor<int32_t>()
        .Field<&LayerMask::value>("value")
        .Static<&LayerMask::Of>("Of")
        .Static<&Layers::NameToLayer>("NameToLayer")
        .Static<&Layers::LayerToName>("LayerToName")
        .StaticProperty<&LayerMask::Everything>("everything")
        .Operator("__add", [](LayerMask a, LayerMask b) { return a | b; })
        .Operator("__eq", [](LayerMask a, LayerMask b) { return a == b; });
}

}  // namespace adit::api
