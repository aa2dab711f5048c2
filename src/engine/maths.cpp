/*
 * Converts rotations between angles, quaternions and matrices, reads HTML colours, and does the
 * geometry of boxes and rays, with no state kept between calls. FromEuler and ToEuler must agree
 * on the order of the axes, or angles would not survive the way there and back. Directions of
 * almost no length and rays along a plane are caught by small thresholds before anything is
 * divided by them.
 */
#include "engine/maths.h"

#include <charconv>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "base/text.h"

namespace adit::engine {
namespace {

// Each value must start with "#", since ParseHtmlColor calls itself with it and would otherwise
// look it up as a name.
constexpr std::pair<std::string_view, std::string_view> kColorNames[] = {
    {"aqua", "#0ff"},      {"black", "#000"},        {"blue", "#00f"},      {"brown", "#a52a2a"},
    {"cyan", "#0ff"},      {"darkblue", "#0000a0"},  {"fuchsia", "#f0f"},   {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#0f0"},      {"magenta", "#f0f"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},  {"orange", "#ffa500"},
    {"purple", "#800080"}, {"red", "#f00"},          {"silver", "#c0c0c0"}, {"teal", "#008080"},
    {"white", "#fff"},     {"yellow", "#ff0"},
};

// Takes angles from atan2, so one added turn is enough: -90 becomes 270. Tiny negatives are
// rounding noise and lose their sign, or a rotation of nothing would read as almost 360.
float WrappedDegrees(float radians) {
    const float degrees = radians / kRadiansPerDegree;
    return degrees < -1e-4f ? degrees + 360 : std::abs(degrees);
}

}  // namespace

Vector3 Normalized(const Vector3& vector) {
    const float length = glm::length(vector);
    return length > 1e-6f ? vector / length : Vector3();
}

Quaternion FromEuler(const Vector3& degrees) {
    const Vector3 angles = degrees * kRadiansPerDegree;
    return glm::angleAxis(angles.y, Vector3(0, 1, 0)) * glm::angleAxis(angles.x, Vector3(1, 0, 0)) *
           glm::angleAxis(angles.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Column 2 is the turned z axis, and this is its length in the level plane. It is never
    // negative, so x stays within 90 degrees of level: angles of (100, 0, 0) come back as (80,
    // 180, 180), the same rotation.
    const float cosine = std::hypot(m[2][0], m[2][2]);
    const float x = std::atan2(-m[2][1], cosine);

    // Looking straight up or down, y and z turn about the same axis, and y takes it all.
    if (cosine < 1e-4f) return {WrappedDegrees(x), WrappedDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    return {WrappedDegrees(x), WrappedDegrees(std::atan2(m[2][0], m[2][2])),
            WrappedDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3()) return {};
    Vector3 x = Normalized(glm::cross(up, z));
    if (x == Vector3()) x = Normalized(glm::cross(std::abs(z.z) < 0.9f ? Vector3(0, 0, -z.y) : Vector3(0, 1, 0), z));
    if (x == Vector3()) x = Normalized(glm::cross(Vector3(0, 1, 0), z));
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 matrix = glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = Vector4(position, 1);
    return matrix;
}

std::vector<std::string_view> HtmlColorNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, value] : kColorNames) names.push_back(name);
    return names;
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.starts_with('#')) {
        const std::string lower = base::ToLower(text);
        for (const auto& [name, value] : kColorNames)
            if (name == lower) return ParseHtmlColor(value);
        return std::nullopt;
    }
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    // A short form has one digit a channel, so "f" is 15/15 and equals "ff", 255/255. Without
    // alpha digits the fourth channel keeps its 1.
    const size_t width = text.size() <= 4 ? 1 : 2;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / width; ++i) {
        const char* digits = text.data() + i * width;
        unsigned value = 0;
        // The end pointer must be checked, because parsing "1g" succeeds and merely stops after
        // the 1.
        if (std::from_chars(digits, digits + width, value, 16).ptr != digits + width) return std::nullopt;
        channels[i] = static_cast<float>(value) / (width == 1 ? 15.f : 255.f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = Between(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Each axis adds the absolute reach of its turned and scaled column. A cube with extents of 0.5,
// turned 45 degrees about y, reaches 0.354 + 0.354 = 0.707 along x.
Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 reach;
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vector3(matrix[axis]) * extents[axis]);
    return {Vector3(matrix * Vector4(center, 1)), reach};
}

// The distance counts in lengths of `direction`. From (0, 5, 0) downwards to the plane y = 0 it is
// -5 / -1 = 5. A plane behind the origin, or through it, gives nothing.
std::optional<float> Ray::DistanceToPlane(const Vector3& normal, const Vector3& pointOnPlane) const {
    const float approach = glm::dot(direction, normal);
    if (std::abs(approach) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(pointOnPlane - origin, normal) / approach;
    return distance > 0 ? std::optional(distance) : std::nullopt;
}

}  // namespace adit::engine
