#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace adit::engine {

// The world is left-handed: x to the right, y up, z forward. Screen points count from the bottom left. Angles are
// in degrees.

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float kPi = 3.14159265f;
constexpr float kRadiansPerDegree = 0.017453292f;

/// What is not a number gives 0.
constexpr float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

/// `t` is clamped to 0..1.
template <class Value>
constexpr Value Lerp(const Value& from, const Value& to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// A vector too short to have a direction gives zero.
Vector3 Normalized(const Vector3& vector);

/// Turns about z, then x, then y.
Quaternion FromEuler(const Vector3& degrees);

/// Each angle is in 0..360.
Vector3 ToEuler(const Quaternion& rotation);

/// The rotation whose z axis points along `forward`. With no direction it is the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});

Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    bool operator==(const Color&) const = default;
};

/// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour's name, in any case.
std::optional<Color> ParseHtmlColor(std::string_view text);

/// The names that ParseHtmlColor knows.
std::vector<std::string_view> HtmlColorNames();

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

/// A box along the world's axes.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds Between(const Vector3& min, const Vector3& max) { return {(min + max) / 2.f, (max - min) / 2.f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void Encapsulate(const Bounds& other);

    /// The smallest such box around this one once it is transformed.
    Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 PointAt(float distance) const { return origin + direction * distance; }

    /// How far ahead the ray meets the plane, if it does.
    std::optional<float> DistanceToPlane(const Vector3& normal, const Vector3& pointOnPlane) const;
};

}  // namespace adit::engine
