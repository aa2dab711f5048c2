#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace adit::core {

/// The script host's constants and switches.
struct AppConst {
    static AppConst& Instance();

    static constexpr bool DebugMode = false;
    static constexpr bool ExampleMode = false;
    static constexpr bool UpdateMode = false;
    static constexpr bool LuaByteMode = false;
    static constexpr int32_t TimerInterval = 1;
    static constexpr int32_t GameFrameRate = -1;
    static constexpr std::string_view AppName = "ScriptHost";
    static constexpr std::string_view LuaTempDir = "Lua/";
    static constexpr std::string_view ExtName = "_luapkg.bundle";
    static constexpr std::string_view AppPrefix = "ScriptHost_";

    static std::string WebUrl();
    static std::string FrameworkRoot();

    bool LuaBundleMode = true;
    std::string UserId;
    int32_t SocketPort = 0;
    std::string SocketAddress;
};

/// The names of the text-config packages.
struct ContantVariable {
    static constexpr std::array<std::string_view, 8> TXT_NAME_ARRAY = {
        "terrainEditorConfig_txtpkg",  "aniEditorConfig_txtpkg",      "ModelBaseConfig_txtpkg",
        "PlotConfig_txtpkg",           "ChangeLanguageConfig_txtpkg", "ChangeLanguage2Config_txtpkg",
        "ModelComponentConfig_txtpkg", "MapItemConfig_txtpkg",
    };
};

}  // namespace adit::core
