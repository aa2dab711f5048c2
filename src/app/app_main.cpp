/*
 * Runs the application from a single root component that outlives scene changes. OnCreate claims
 * the instance slot and brings up the core services; StartUp then runs as a coroutine, starts the
 * timers, platform and sessions, and loads the launch scene. OnFrame does nothing until StartUp
 * has set m_Initialized. Sessions are initialised, ticked and closed only while m_DriveSessions is
 * set, so the three places must agree.
 */
#include "app/app_main.h"

#include "api/lua_to_game_interface.h"
#include "assets/scene_scheduler.h"
#include "core/facade.h"
#include "core/global_variable.h"
#include "core/scheduler_manager.h"
#include "engine/application.h"
#include "engine/fields.h"
#include "engine/screen.h"
#include "game/time/timer_manager.h"
#include "launch/launcher.h"
#include "net/client_session.h"
#include "net/http_manager.h"
#include "platform/app_services.h"
#include "platform/overlays/fps_show.h"
#include "platform/platform_facade.h"

namespace adit::app {
namespace {

// Gives the main session and then the chat session, so starting, ticking and closing visit them in
// the same order.
std::array<net::ServerSession*, 2> Sessions() {
    return {&net::ClientSession::Instance(), &net::ClientSession_Chat::Instance()};
}

}  // namespace

engine::Handle<AppMain> AppMain::Instance() {
    return core::InstanceSlot<AppMain>();
}

// The five switches are kept in m_Switches but described under flat names, beside the component's
// own fields.
void AppMain::Describe(engine::Fields& fields) {
    fields("m_debugConsole", m_debugConsole);
    fields("m_AssetBundle", m_Switches.m_AssetBundle);
    fields("m_LuaBundle", m_Switches.m_LuaBundle);
    fields("m_Hotfix", m_Switches.m_Hotfix);
    fields("m_DefaultConfigVariant", m_Switches.m_DefaultConfigVariant);
    fields("m_LockConfigVariant", m_Switches.m_LockConfigVariant);
    fields("m_FrameRateUpperLimit", m_FrameRateUpperLimit);
    fields("m_Initialized", m_Initialized);
    fields("m_DriveSessions", m_DriveSessions);
}

void AppMain::OnCreate() {
    // Comes first, so that a second AppMain throws before it can replace the slot or the shared
    // switches.
    if (Instance()) throw base::Error("<{0}> 只允许实例化一个.", "AppMain");
    core::InstanceSlot<AppMain>() = this;
    // Published before the schedulers and the facade start, so that whatever they read there is
    // already this build's choice.
    core::BuildSwitches::Instance() = m_Switches;
    Owner().KeepAcrossScenes();

    core::SchedulerManager::Construct(Owner());
    api::LuaToGameInterface::Instance().Init();
    core::AppFacade::Instance().StartUp();
    engine::Screen::Instance().neverSleep = true;
    engine::Application::Instance().targetFrameRate = m_FrameRateUpperLimit;
    platform::ActivateSocialSdk(/*logProgress=*/true);
}

engine::Routine AppMain::StartUp() {
    game::TimerManager::Instance().Init();
    base::LogHub::Instance().SetEnabled(true);
    platform::PlatformFacade::Instance().Init(std::make_unique<platform::PlatformFacadeFactory>());
    platform::PlatformFacade::Instance().initBI();
    if (const auto overlay = Owner().GetComponent<platform::FPSShow>())
        overlay->SetEnabled(core::GlobalVariable::IsDebug());
    if (m_debugConsole) m_debugConsole->SetActive(core::GlobalVariable::IsDebug());
    if (m_DriveSessions)
        for (net::ServerSession* session : Sessions()) base::Guarded([session] { session->Initialize(); });
    platform::StartPushMessaging();
    // Lets one frame pass between starting the services and loading the scene.
    co_await engine::NextFrame();

    // Set before the load is requested, so that sessions, timers and HTTP are already being driven
    // while the scene loads.
    m_Initialized = true;
    assets::SceneScheduler::Instance().LoadScene(std::string(launch::Launcher::LAUNCH_SCENE),
                                                 engine::LoadSceneMode::Single);
}

void AppMain::OnFrame() {
    if (!m_Initialized) return;
    if (m_DriveSessions)
        for (net::ServerSession* session : Sessions()) base::Guarded([session] { session->Tick(); });

    // One try covers both calls: if a timer throws, HTTP misses its tick for this frame, the
    // failure is logged, and both are tried again on the next.
    try {
        game::TimerManager::Instance().OnUpdate();
        net::HttpManager::Instance().Tick();
    } catch (const std::exception& failure) {
        base::Log::Error("[AppMain Update]: {}\n\t{}", failure.what(), base::TraceOf(failure));
    }
}

void AppMain::OnPause(bool paused) {
    // Acts only on the return from a pause, and without the progress logging used at the first
    // activation.
    if (!paused) platform::ActivateSocialSdk(/*logProgress=*/false);
}

void AppMain::OnQuit() {
    // HTTP is disposed of whether or not this component drives the sessions.
    net::HttpManager::Instance().DisposeAll();
    if (m_DriveSessions)
        for (net::ServerSession* session : Sessions()) base::Guarded([session] { session->Close(); });
}

}  // namespace adit::app
