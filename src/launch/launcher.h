#pragma once

#include "base/event.h"
#include "engine/component.h"

namespace adit::launch {

/// The component of the launch scene. It runs passes over the launch members until one ends with the assets clean, and
/// then hands the game to the scripts. A member's failure ends the launch, but for scripts of an installed version that
/// cannot boot, which are set aside for the package's own.
class Launcher : public engine::Component {
public:
    static constexpr std::string_view LAUNCH_SCENE = "LaunchScene";

    /// Raised with the failure that ended a launch, once it is logged.
    static base::Event<const std::exception&>& Stopped();

private:
    void OnStart() override { StartRoutine(Launch()); }

    engine::Routine Launch();
    static engine::Routine Passes();
};

}  // namespace adit::launch
