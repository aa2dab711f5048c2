#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/boot.h"
#include "app/command_line.h"
#include "app/data_folder_lock.h"
#include "app/error_screen.h"
#include "app/script_error_bar.h"
#include "app/wiring.h"
#include "base/error.h"
#include "base/file.h"
#include "base/log.h"
#include "base/settings.h"
#include "device/lifecycle.h"
#include "device/system_info.h"
#include "engine/render/display.h"
#include "engine/render/input.h"
#include "engine/render/painter.h"
#include "engine/render/window.h"
#include "lua/watchdog.h"

namespace adit::app {
namespace {

using Clock = std::chrono::steady_clock;

/// How often a minimised window is asked whether it is back.
constexpr int kPausedFrameRate = 10;

std::atomic<bool> g_Signalled = false;

void HandleSignals() {
    // The program ends as the scripts' quit ends it, after the frame; a script that keeps that frame from ending is
    // stopped a second later.
    for (const int number : {SIGINT, SIGTERM})
        std::signal(number, [](int) {
            g_Signalled = true;
            lua::Watchdog::Hurry();
        });

    // A peer that has gone, or a file-size limit, is an error of the one write and not the end of the process.
    for (const int number : {SIGPIPE, SIGXFSZ}) std::signal(number, SIG_IGN);
}

/// Every loaded bundle keeps its file open, and a large game has more of them than the usual soft limit allows.
void AllowManyOpenFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

/// Each thread that allocates is given a heap of its own, which keeps the pages of the most that it ever held: the
/// workers that take turns at an update of many bundles would each keep one as large as its records. Two heaps, the
/// main thread's and one that the others share, hold what the program holds at its peak, and not a multiple of it.
void ShareTheAllocatorsHeaps() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

/// The sound stack writes its own errors to standard error, where they would stand before the host's one line that the
/// game is silent; the editor keeps them, and so does a setting of the user's own. It reads the setting when it is
/// first used, and this must come before any thread that could read the environment meanwhile.
void QuietenTheSoundStack(const CommandLine& line) {
    if (line.build != engine::BuildKind::Editor) setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
}

/// Sleeps until the frame after the one that was due at `due`, and answers when that is. A late frame is not made up
/// for.
Clock::time_point Pace(Clock::time_point due, int frameRate) {
    if (frameRate <= 0) return due;
    const Clock::time_point next = std::max(due + Clock::duration(std::chrono::seconds(1)) / frameRate, Clock::now());
    std::this_thread::sleep_until(next);
    return next;
}

/// Runs frames until the program is to end. `until` ends them early, with its status, when it gives one.
template <class Condition>
ExitStatus RunFrames(engine::Application& application, const CommandLine& line, Condition until) {
    Clock::time_point due = Clock::now();
    for (int64_t frame = 1;; ++frame) {
        application.Step();
        // Before the condition: a launch that fails because a script was stopped for the signal was asked to end.
        if (g_Signalled) return kQuit;
        if (const std::optional<ExitStatus> status = until()) return *status;
        if (application.IsQuitRequested()) return kQuit;
        if (frame == line.maxFrames) return kMaxFramesReached;
        if (application.IsPaused())
            due = Pace(due, kPausedFrameRate);
        else if (!line.uncapped)
            due = Pace(due, application.targetFrameRate);
    }
}

bool SaveScreenshot(const std::filesystem::path& file) {
    return base::Guarded([&] { base::WriteFileAtomically(file, engine::Display::Instance().Draw().ToPng()); });
}

/// Or says how to do without one.
void OpenWindow(std::optional<engine::Window>& window) {
    try {
        window.emplace(device::SystemInfo::Instance().ProductName());
    } catch (const std::exception& failure) {
        throw base::Error("{}; --headless runs without one", failure.what());
    }
}

struct Ending {
    ExitStatus status;
    bool restart = false;
};

/// A setting that settings.json or --set gives and the host refuses is a mistake of usage. One of --set is told as the
/// parser tells one.
bool IsUsageMistake(const std::exception& failure) {
    const auto* refused = dynamic_cast<const base::SettingError*>(&failure);
    if (!refused) return false;
    std::fprintf(stderr, "%s\n%s", refused->what(),
                 refused->Overridden() ? "Run with --help for more information.\n" : "");
    return true;
}

Ending Run(const CommandLine& line) {
    // Before anything of the data folder is read or written, and let go only after the application has closed.
    std::optional<DataFolderLock> lock;
    std::optional<engine::Application> application;
    std::optional<engine::Window> window;
    try {
        // Before anything runs, for a game may run for long before it ends.
        if (!line.screenshot.empty()) base::CheckCanWrite(line.screenshot);
        engine::ApplicationOptions options = line.Options();
        lock.emplace(options.dataFolder);
        application.emplace(std::move(options));
        Wire();
        Boot();
        if (!line.headless) OpenWindow(window);
    } catch (const std::exception& failure) {
        if (IsUsageMistake(failure)) return {kUsage};
        base::Log::Error("cannot start: {}", failure.what());
        return {kCannotStart};
    }
    base::Log::Info("painting in registers of the width {}", engine::NameOf(engine::ChosenPainterWidth()));
    // The editor shows the script errors that the game goes on after; elsewhere only the log has them.
    std::optional<ScriptErrorBar> errorBar;
    if (line.build == engine::BuildKind::Editor) errorBar.emplace();
    const auto launchStopped = [] { return StoppedLaunch() ? std::optional(kCannotStart) : std::nullopt; };
    ExitStatus status = RunFrames(*application, line, launchStopped);
    std::optional<LaunchFailure> failure = status == kCannotStart ? StoppedLaunch() : std::nullopt;
    std::optional<ErrorScreen> errorScreen;
    if (failure) {
        errorScreen.emplace(*failure);
        // Only Escape, or what ends any run, closes the error screen; the launch has failed all the same.
        const auto escape = [] {
            return engine::Input::Instance().WentUp(engine::Key::Escape) ? std::optional(kCannotStart) : std::nullopt;
        };
        if (window) RunFrames(*application, line, escape);
        status = kCannotStart;
    }
    if (!line.screenshot.empty() && !SaveScreenshot(line.screenshot)) return {kCannotStart};
    const bool restart = !failure && !line.headless && device::IsRestartRequested();

    // Logged when it happened, and again to end the log, after whatever closing the application writes.
    errorScreen.reset();
    errorBar.reset();
    window.reset();
    application.reset();
    if (failure) base::Log::Write(base::LogLevel::Exception, "the launch stopped: " + failure->message, failure->trace);
    return {status, restart};
}

/// Puts a new run of the program in the place of this one, and so returns only when it cannot.
ExitStatus StartAgain(char** arguments) {
    // Unlike an exit, this would drop what the scripts have written and is still in a buffer.
    std::fflush(nullptr);
    std::error_code ignored;
    execv(std::filesystem::read_symlink("/proc/self/exe", ignored).c_str(), arguments);
    base::Log::Error("cannot start again: {}", std::strerror(errno));
    return kCannotStart;
}

}  // namespace
}  // namespace adit::app

int main(int count, char** arguments) {
    using namespace adit::app;
    // Before any thread is started.
    ShareTheAllocatorsHeaps();
    const auto parsed = CommandLine::Parse(count, arguments);
    if (const auto* status = std::get_if<ExitStatus>(&parsed)) return *status;
    try {
        adit::engine::ChosenPainterWidth();
    } catch (const std::runtime_error& mistake) {
        std::fprintf(stderr, "%s\n", mistake.what());
        return kUsage;
    }
    HandleSignals();
    AllowManyOpenFiles();
    QuietenTheSoundStack(std::get<CommandLine>(parsed));
    const Ending ending = Run(std::get<CommandLine>(parsed));
    // Asked only now, so that a signal that came while the application was closing still ends the program.
    return ending.restart && !g_Signalled ? StartAgain(arguments) : ending.status;
}
