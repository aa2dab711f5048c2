#pragma once

#include <optional>
#include <string>

namespace adit::app {

/// Checks the package of a wired application and loads its first scene; the frames do the rest. What keeps the game
/// from starting is thrown, in one line that says what and where.
void Boot();

/// What ended the launch, as the log and the error screen show it.
struct LaunchFailure {
    std::string message;
    std::string trace;
};

/// Set once a launch has stopped on an error; nothing of it goes on after that.
std::optional<LaunchFailure>& StoppedLaunch();

}  // namespace adit::app
