#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/maths.h"

namespace adit::platform {

/// Keeps in the preferences what they cannot hold by themselves, under keys made from the caller's key and the kind of
/// value. Whatever is missing reads as false, 0 or "".
struct XJPlayerPrefsUtil {
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key);

    static void SetString(const std::string& key, std::string value);
    static std::string GetString(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key);
    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key);

    /// An array of numbers that is empty or was never written reads as one 0.
    static void SetIntArray(const std::string& key, std::span<const int32_t> values);
    static std::vector<int32_t> GetIntArray(const std::string& key);
    static void SetFloatArray(const std::string& key, std::span<const float> values);
    static std::vector<float> GetFloatArray(const std::string& key);

    /// With no array nothing is written.
    static void SetStringArray(const std::string& key, const std::optional<std::vector<std::string>>& values);
    static std::vector<std::string> GetStringArray(const std::string& key);

    static void SetVector2(const std::string& key, const engine::Vector2& value);
    static engine::Vector2 GetVector2(const std::string& key);
    static void SetVector3(const std::string& key, const engine::Vector3& value);
    static engine::Vector3 GetVector3(const std::string& key);
    static void SetQuaternion(const std::string& key, const engine::Quaternion& value);
    static engine::Quaternion GetQuaternion(const std::string& key);
};

}  // namespace adit::platform
