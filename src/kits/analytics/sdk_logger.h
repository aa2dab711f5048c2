#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace adit::kits {

/// The analytics kit's log, which is silent while switched off. Any thread may use it.
struct SDKLogger {
    using Pieces = std::initializer_list<std::string_view>;

    static constexpr std::string_view TAG = "[BI SDK] ";

    static void SetLogEnable(bool enable);

    static void Log(Pieces pieces);
    static void LogWarning(Pieces pieces);
    static void LogError(Pieces pieces);

    static void Log(std::string_view message) { Log({message}); }
    static void LogWarning(std::string_view message) { LogWarning({message}); }
    static void LogError(std::string_view message) { LogError({message}); }

    static std::string BuildMsg(Pieces pieces);
};

}  // namespace adit::kits
