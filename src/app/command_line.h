#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "engine/application.h"

namespace adit::app {

enum ExitStatus { kQuit = 0, kCannotStart = 1, kUsage = 2, kMaxFramesReached = 3 };

/// What the program was asked to do, as its arguments say.
struct CommandLine {
    std::filesystem::path package;
    std::filesystem::path dataFolder;
    std::vector<std::pair<std::string, std::string>> overrides;
    engine::BuildKind build = engine::BuildKind::Release;
    bool headless = false;
    bool uncapped = false;
    std::optional<int64_t> maxFrames;
    std::filesystem::path screenshot;

    /// For --help, and for a mistake, it prints what there is to say and gives the status to exit with.
    static std::variant<CommandLine, ExitStatus> Parse(int count, const char* const* arguments);

    /// Reads the package's settings. Throws when there is no package, or they are malformed.
    engine::ApplicationOptions Options() const;
};

}  // namespace adit::app
