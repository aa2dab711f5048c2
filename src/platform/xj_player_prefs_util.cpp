/*
 * Stores booleans, arrays, vectors and quaternions in the engine's preferences, which this code
 * uses for strings, floats and integers. Composite values are spread over several entries whose
 * keys are the caller's key, a type suffix and an index or axis letter. Setter and getter must
 * build the same keys, so changing a suffix cuts off values already saved.
 */
#include "platform/xj_player_prefs_util.h"

#include "base/text.h"
#include "engine/preferences.h"

namespace adit::platform {
namespace {

using Prefs = XJPlayerPrefsUtil;

// One letter per axis, in the order of the vector's components; a type with more than four would
// read past the end.
constexpr std::string_view kAxes = "XYZW";

template <class Values, class Set>
void WriteArray(const std::string& key, const Values& values, Set set) {
    // Saving {7, 9} as "ids" through SetIntArray writes "idsIntArray0" = 7, "idsIntArray1" = 9 and
    // then the count, "idsIntArray" = 2. A shorter array leaves older elements stored, but the new
    // count keeps ReadArray from reaching them.
    for (size_t i = 0; i < values.size(); ++i) set(key + std::to_string(i), values[i]);
    Prefs::SetInt(key, static_cast<int32_t>(values.size()));
}

template <class Value>
std::vector<Value> ReadArray(const std::string& key, Value (*get)(const std::string&), std::vector<Value> whenEmpty) {
    std::vector<Value> values;
    for (int32_t i = 0, count = Prefs::GetInt(key); i < count; ++i) values.push_back(get(key + std::to_string(i)));
    // A count of 0 or less reads nothing and gives whenEmpty.
    return values.empty() ? whenEmpty : values;
}

template <class Vector>
void WriteAxes(const std::string& key, const Vector& value) {
    // Appends the letter to the suffixed key: a Vector3 saved as "pos" fills "posVector3X",
    // "posVector3Y" and "posVector3Z".
    for (int axis = 0; axis < Vector::length(); ++axis) Prefs::SetFloat(key + kAxes[axis], value[axis]);
}

template <class Vector>
Vector ReadAxes(const std::string& key) {
    Vector value;
    for (int axis = 0; axis < Vector::length(); ++axis) value[axis] = Prefs::GetFloat(key + kAxes[axis]);
    return value;
}

}  // namespace

void XJPlayerPrefsUtil::SetBool(const std::string& key, bool value) {
    SetString(key + "Bool", value ? "True" : "False");
}

bool XJPlayerPrefsUtil::GetBool(const std::string& key) {
    // Ignores case and surrounding spaces; text other than "true" reads as false.
    return base::ToLower(base::Trim(GetString(key + "Bool"))) == "true";
}

// The plain setters add no suffix, so a string, a float and an integer saved under one key share
// that key.
void XJPlayerPrefsUtil::SetString(const std::string& key, std::string value) {
    engine::Preferences::Instance().SetString(key, std::move(value));
}

std::string XJPlayerPrefsUtil::GetString(const std::string& key) {
    return engine::Preferences::Instance().GetString(key);
}

void XJPlayerPrefsUtil::SetFloat(const std::string& key, float value) {
    engine::Preferences::Instance().SetFloat(key, value);
}

float XJPlayerPrefsUtil::GetFloat(const std::string& key) {
    return engine::Preferences::Instance().GetFloat(key);
}

void XJPlayerPrefsUtil::SetInt(const std::string& key, int32_t value) {
    engine::Preferences::Instance().SetInt(key, value);
}

int32_t XJPlayerPrefsUtil::GetInt(const std::string& key) {
    return engine::Preferences::Instance().GetInt(key);
}

void XJPlayerPrefsUtil::SetIntArray(const std::string& key, std::span<const int32_t> values) {
    WriteArray(key + "IntArray", values, &SetInt);
}

std::vector<int32_t> XJPlayerPrefsUtil::GetIntArray(const std::string& key) {
    // An empty array comes back as a single 0, so callers cannot tell it from a saved {0}. Floats
    // do the same, while strings come back empty.
    return ReadArray(key + "IntArray", &GetInt, {0});
}

void XJPlayerPrefsUtil::SetFloatArray(const std::string& key, std::span<const float> values) {
    WriteArray(key + "FloatArray", values, &SetFloat);
}

std::vector<float> XJPlayerPrefsUtil::GetFloatArray(const std::string& key) {
    return ReadArray(key + "FloatArray", &GetFloat, {0.f});
}

void XJPlayerPrefsUtil::SetStringArray(const std::string& key, const std::optional<std::vector<std::string>>& values) {
    // Without a value nothing is written, so an array saved earlier stays. An empty vector does
    // write a count of 0.
    if (values) WriteArray(key + "StringArray", *values, &SetString);
}

std::vector<std::string> XJPlayerPrefsUtil::GetStringArray(const std::string& key) {
    return ReadArray(key + "StringArray", &GetString, {});
}

void XJPlayerPrefsUtil::SetVector2(const std::string& key, const engine::Vector2& value) {
    WriteAxes(key + "Vector2", value);
}

engine::Vector2 XJPlayerPrefsUtil::GetVector2(const std::string& key) {
    return ReadAxes<engine::Vector2>(key + "Vector2");
}

void XJPlayerPrefsUtil::SetVector3(const std::string& key, const engine::Vector3& value) {
    WriteAxes(key + "Vector3", value);
}

engine::Vector3 XJPlayerPrefsUtil::GetVector3(const std::string& key) {
    return ReadAxes<engine::Vector3>(key + "Vector3");
}

void XJPlayerPrefsUtil::SetQuaternion(const std::string& key, const engine::Quaternion& value) {
    // Goes through a Vector4 to fix the stored order as x, y, z, w.
    WriteAxes(key + "Quaternion", engine::Vector4(value.x, value.y, value.z, value.w));
}

engine::Quaternion XJPlayerPrefsUtil::GetQuaternion(const std::string& key) {
    const auto axes = ReadAxes<engine::Vector4>(key + "Quaternion");
    // The quaternion is built with w first, unlike the stored order.
    return {axes.w, axes.x, axes.y, axes.z};
}

}  // namespace adit::platform
