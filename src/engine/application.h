#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>

#include "base/event.h"
#include "base/settings.h"
#include "base/statics.h"
#include "engine/clock.h"

namespace adit::engine {

enum class BuildKind { Release, Development, Editor };

/// What an application starts with: its folders, its settings, its kind of build and its clock.
struct ApplicationOptions {
    std::filesystem::path package;
    std::filesystem::path dataFolder;
    base::Settings settings;
    BuildKind build = BuildKind::Release;

    /// No window and no sound card.
    bool headless = true;
    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
};

/// The points of a frame at which the engine's systems do their work. A frame runs, in this order:
///
///   Input; the clocks; log lines and actions from other threads; scene loads; Services; first ticks;
///   for each fixed step OnFixedStep and Physics; OnFrame; step routines; Animation; first ticks; OnLateFrame;
///   deferred destruction; Layout; Render.
enum class Phase { Input, Services, Physics, Animation, Layout, Render, Count };

/// The running application: the frame loop, and the owner of every engine object and every process-wide value.
/// There is one at a time. Dropping it quits.
class Application {
public:
    /// Any thread may ask, and read the options and paths.
    static Application& Instance();

    explicit Application(ApplicationOptions options);
    ~Application();

    /// Runs one frame. While paused, only its Input phase.
    void Step();

    base::Event<>& On(Phase phase) { return m_Phases[static_cast<size_t>(phase)]; }

    /// From any thread: runs the action on the main thread, in the next frame. Its failure is logged.
    void Post(std::function<void()> action);

    bool IsPaused() const { return m_Paused; }

    /// Calls the components' pause hooks, and on pause saves the preferences.
    void SetPaused(bool paused);

    /// From any thread: the frame loop ends after the running frame.
    void Quit() { m_QuitRequested = true; }
    bool IsQuitRequested() const { return m_QuitRequested; }

    /// Raised after the last object is destroyed and before any process-wide value is. Whoever owns a thread joins it.
    base::Event<> Stopping;

    /// Frames a second; 0 or less for no limit.
    int targetFrameRate = 0;

    const ApplicationOptions& Options() const { return m_Options; }
    const base::Settings& Settings() const { return m_Options.settings; }
    bool IsEditor() const { return m_Options.build == BuildKind::Editor; }
    bool IsDevelopmentBuild() const { return m_Options.build != BuildKind::Release; }

    // All absolute, and without a closing "/".
    const std::filesystem::path& DataPath() const { return m_Options.package; }
    std::filesystem::path StreamingAssetsPath() const { return DataPath() / "StreamingAssets"; }
    std::filesystem::path PersistentDataPath() const { return m_Options.dataFolder / "files"; }
    std::filesystem::path TemporaryCachePath() const { return m_Options.dataFolder / "tmp"; }

private:
    struct Registration {
        explicit Registration(Application* application);
        ~Registration();
    };

    void RunPosted();

    ApplicationOptions m_Options;
    std::array<base::Event<>, static_cast<size_t>(Phase::Count)> m_Phases;
    bool m_Paused = false;
    std::atomic<bool> m_QuitRequested = false;
    std::mutex m_PostedLock;
    std::vector<std::function<void()>> m_Posted;

    // Last, so that the process-wide values go first and find the application whole.
    Registration m_Registration{this};
    base::StaticStore m_Statics;
};

}  // namespace adit::engine
