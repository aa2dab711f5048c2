#pragma once

#include <string>

namespace adit::core {

/// The switches that are set on the application object at edit time, where the layers below it can read them.
/// All but the default variant count only in a development build.
struct BuildSwitches {
    /// The application object fills this in when it is created.
    static BuildSwitches& Instance();

    static constexpr bool AssetBundle() { return true; }
    bool LuaBundle() const;
    bool Hotfix() const;
    bool LockConfigVariant() const;
    const std::string& DefaultConfigVariant() const { return m_DefaultConfigVariant; }

    bool m_AssetBundle = false;
    bool m_LuaBundle = false;
    bool m_Hotfix = false;
    std::string m_DefaultConfigVariant;
    bool m_LockConfigVariant = true;
};

}  // namespace adit::core
