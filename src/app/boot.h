#pragma once

namespace adit::app {

/// Checks the package of a wired application and loads its first scene; the frames do the rest. What keeps the game
/// from starting is thrown, in one line that says what and where.
void Boot();

}  // namespace adit::app
