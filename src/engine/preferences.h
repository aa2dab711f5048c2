#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace adit::engine {

/// The persisted key-value store, in "preferences.json" of the data folder. It is saved on request, on pause and on
/// quit. A key holds a text, an integer or a float; read as another kind it gives the fallback.
class Preferences {
public:
    static Preferences& Instance();

    /// A damaged file is set aside under another name, which is logged, and the store starts empty.
    Preferences();

    std::string GetString(std::string_view key, std::string fallback = {}) const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    void SetString(std::string key, std::string value) { Set(std::move(key), std::move(value)); }
    void SetInt(std::string key, int32_t value) { Set(std::move(key), value); }
    void SetFloat(std::string key, float value) { Set(std::move(key), value); }

    bool HasKey(std::string_view key) const { return m_Values.contains(key); }

    /// Writes the file atomically, if anything changed. A failure is an error.
    void Save();

private:
    using Value = std::variant<std::string, int32_t, float>;

    template <class T>
    T Get(std::string_view key, T fallback) const;
    void Set(std::string key, Value value);
    void Read();
    void SetAside(std::string_view reason);

    std::filesystem::path m_File;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Changed = false;
};

}  // namespace adit::engine
