#pragma once

#include "core/build_switches.h"
#include "engine/scene_object.h"

namespace adit::app {

/// The application object. It lives on the first scene's object "AppMain" and stays across scene changes. It creates
/// the schedulers, starts the services that none of them owns, ticks those, and loads the launch scene.
class AppMain : public engine::Component {
public:
    /// Empty until the first scene has created it.
    static engine::Handle<AppMain> Instance();

    int32_t FrameRateUpperLimit() const { return m_FrameRateUpperLimit; }

    void Describe(engine::Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override { StartRoutine(StartUp()); }
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    engine::Routine StartUp();

    engine::Handle<engine::SceneObject> m_debugConsole;
    core::BuildSwitches m_Switches;
    int32_t m_FrameRateUpperLimit = 30;

    /// Whether the two server sessions are ticked. While they are not, they never open a socket.
    bool m_DriveSessions = false;
    bool m_Initialized = false;
};

}  // namespace adit::app
