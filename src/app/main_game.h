#pragma once

#include "app/app_main.h"
#include "core/singleton.h"

namespace adit::app {

/// A main loop for the sessions, the web requests, the timers and the Escape key. It is dormant: AppMain does that
/// work.
class MainGame : public core::Singleton<MainGame> {
public:
    using CallbackApplicationQuit = base::Action;

    virtual ~MainGame() = default;

    void OnStart(engine::Handle<engine::SceneObject> mainObject, engine::Handle<AppMain> main);

    /// A failure ends the tick and goes to ExceptionProcessor().
    void Tick();

    void OnQuit();
    void OnPause(bool /*pause*/) {}

    /// Quits when the player agreed.
    void OnExitCallBack(bool ok);

    virtual void ExceptionProcessor(const std::exception& failure);
    virtual void LateExceptionProcessor(const std::exception& failure);
    virtual void FixedExceptionProcessor(const std::exception& failure);
    virtual void GUIExceptionProcessor(const std::exception& failure);

    CallbackApplicationQuit CallbackOnQuit;
    engine::Handle<engine::SceneObject> MainObject;
    engine::Handle<AppMain> MainScript;
};

}  // namespace adit::app
