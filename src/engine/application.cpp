/*
 * Drives the engine frame by frame and controls the order in which everything starts and stops.
 * The constructor makes the clock, world and scenes, and the destructor takes them down in steps
 * that depend on one another. Step() runs on the main thread, while Post() lets other threads
 * queue work under a lock for RunPosted() to pick up. Pausing cuts Step() short after its Input
 * phase.
 */
#include "engine/application.h"

#include "base/log.h"
#include "engine/main_thread.h"
#include "engine/preferences.h"
#include "engine/scenes.h"
#include "engine/time.h"
#include "engine/workers.h"
#include "engine/world.h"

namespace adit::engine {
namespace {

Application* g_Application = nullptr;
std::thread::id g_MainThread;

// Appending "" ends the path in a separator, which parent_path() then takes off. So "/games/a" and
// "/games/a/" both become "/games/a".
std::filesystem::path Absolute(const std::filesystem::path& path) {
    return (std::filesystem::absolute(path) / "").lexically_normal().parent_path();
}

void SavePreferences() {
    if (Preferences* preferences = base::FindStatic<Preferences>()) base::Guarded([&] { preferences->Save(); });
}

}  // namespace

bool IsMainThread() {
    return std::this_thread::get_id() == g_MainThread;
}

// The throw comes before either global is touched, and a constructor that throws runs no
// destructor, so a refused second application leaves the first one registered.
Application::Registration::Registration(Application* application) {
    if (g_Application) throw base::Error("another application is running in this process");
    g_Application = application;
    g_MainThread = std::this_thread::get_id();
}

Application::Registration::~Registration() {
    g_Application = nullptr;
}

Application& Application::Instance() {
    if (!g_Application) throw base::Error("no application is running");
    return *g_Application;
}

Application::Application(ApplicationOptions options) : m_Options(std::move(options)) {
    // Must come before the folders are created below, since their paths derive from dataFolder.
    m_Options.package = Absolute(m_Options.package);
    m_Options.dataFolder = Absolute(m_Options.dataFolder);

    // These are made first so that they go last: any other value may use them while it is destroyed. In the editor,
    // as in its console, the log also shows the debug lines.
    base::LogHub::Instance().SetShowDebug(m_Options.build == BuildKind::Editor);
    base::LogHub::Instance().SetClock([clock = m_Options.clock] { return clock->Monotonic(); });
    Time::Current().Skip();
    World::Instance();
    Scenes::Instance();

    // A data folder that cannot be written does not stop the game; each write reports its own failure.
    for (const std::filesystem::path& folder : {PersistentDataPath(), TemporaryCachePath()}) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) base::Log::Error("cannot create {}: {}", folder.string(), error.message());
    }
}

// Objects hear of the quit while they still exist, and preferences are saved after the last of
// them had its chance to change one.
Application::~Application() {
    Quit();
    World::Instance().BroadcastQuit();
    Scenes::Instance().Shutdown();
    World::Instance().DestroyAll();
    SavePreferences();

    if (Workers* workers = base::FindStatic<Workers>()) workers->Stop();
    Stopping.RaiseGuarded();
    // Actions that did not run are dropped here, because m_Statics is destroyed before m_Posted
    // and their captures may still need a process-wide value.
    m_Posted.clear();
}

void Application::Step() {
    On(Phase::Input).RaiseGuarded();
    // Posted actions and scene operations wait as well, until a frame that is not paused.
    if (m_Paused) return Time::Current().Skip();

    World& world = World::Instance();
    const int fixedSteps = Time::Current().BeginFrame();
    base::LogHub::Instance().Pump();
    RunPosted();
    Scenes::Instance().RunOperations();
    On(Phase::Services).RaiseGuarded();

    world.RunStarts();
    // With fixedSteps at 2 the order is fixed tick, Physics, fixed tick, Physics, then a single
    // frame tick; at 0 the loop does nothing.
    for (int step = 0; step < fixedSteps; ++step) {
        world.Run(kFixedTick);
        On(Phase::Physics).RaiseGuarded();
    }
    world.Run(kFrameTick);
    RoutineRunner::Instance().ResumeDue();
    On(Phase::Animation).RaiseGuarded();
    // A second pass, so that what appeared since the first one gets its first tick before the late
    // tick.
    world.RunStarts();
    world.Run(kLateTick);

    world.DestroyDue();
    On(Phase::Layout).RaiseGuarded();
    On(Phase::Render).RaiseGuarded();
    world.FreeRetired();
}

void Application::Post(std::function<void()> action) {
    const std::lock_guard lock(m_PostedLock);
    m_Posted.push_back(std::move(action));
}

void Application::RunPosted() {
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(m_PostedLock);
        // Swapped out so that the actions run without the lock. An action that calls Post() would
        // otherwise block on it; as it is, its new action lands in the emptied list and runs next
        // frame.
        actions.swap(m_Posted);
    }
    for (const auto& action : actions) base::Guarded(action);
}

void Application::SetPaused(bool paused) {
    // Setting the state it already has does nothing, so the hooks hear of changes alone.
    if (paused == std::exchange(m_Paused, paused)) return;
    World::Instance().BroadcastPause(paused);
    if (paused)
        SavePreferences();
    else
        Time::Current().Skip();
}

}  // namespace adit::engine
