/*
 * Runs the sessions, the web requests and the timers through their singletons, one round for each
 * Tick(), and closes requests and session on quitting. The class itself keeps no more than two
 * handles and a quit callback, so the state it drives lives elsewhere. Failures in a tick meet in
 * one handler and end up in the log.
 */
#include "app/main_game.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/render/input.h"
#include "game/time/time_control.h"
#include "game/time/timer_manager.h"
#include "net/client_session.h"
#include "net/http_manager.h"
#include "script/game_to_lua_interface.h"

namespace adit::app {
namespace {

// The tick's name goes into the line's prefix, so a failure in the late tick starts with
// "[Application Late Update]".
void Report(std::string_view tick, const std::exception& failure) {
    base::Log::Error("[Application {}] {} {}", tick, failure.what(), base::TraceOf(failure));
}

}  // namespace

void MainGame::OnStart(engine::Handle<engine::SceneObject> mainObject, engine::Handle<AppMain> main) {
    MainObject = std::move(mainObject);
    MainScript = std::move(main);
    game::TimeControl::Instance().InitializeTimecontrol();
    net::ClientSession::Instance().Initialize();
    net::ClientSession_Chat::Instance().Initialize();
}

void MainGame::Tick() {
    try {
        // This sits inside the try as well: if the script's handler throws, the sessions, requests
        // and timers miss this tick.
        if (engine::Input::Instance().WentUp(engine::Key::Escape))
            script::GameToLuaInterface::Instance().OnEscClicked();
        net::ClientSession::Instance().Tick();
        net::ClientSession_Chat::Instance().Tick();
        net::HttpManager::Instance().Tick();
        game::TimerManager::Instance().OnUpdate();
    } catch (const std::exception& failure) {
        ExceptionProcessor(failure);
    }
}

void MainGame::OnQuit() {
    net::HttpManager::Instance().DisposeAll();
    net::ClientSession::Instance().Close();
    // Runs last, when the requests and the session are already closed, and may be left unset.
    if (CallbackOnQuit) CallbackOnQuit();
}

void MainGame::OnExitCallBack(bool ok) {
    if (ok) engine::Application::Instance().Quit();
}

void MainGame::ExceptionProcessor(const std::exception& failure) {
    Report("Update", failure);
}

void MainGame::LateExceptionProcessor(const std::exception& failure) {
    Report("Late Update", failure);
}

void MainGame::FixedExceptionProcessor(const std::exception& failure) {
    Report("Fixed Update", failure);
}

void MainGame::GUIExceptionProcessor(const std::exception& failure) {
    Report("GUI", failure);
}

}  // namespace adit::app
