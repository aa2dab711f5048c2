#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "app/boot.h"
#include "app/command_line.h"
#include "app/wiring.h"
#include "base/error.h"
#include "base/file.h"
#include "base/log.h"
#include "device/lifecycle.h"
#include "device/system_info.h"
#include "engine/render/display.h"
#include "engine/render/window.h"

namespace adit::app {
namespace {

using Clock = std::chrono::steady_clock;

/// How often a minimised window is asked whether it is back.
constexpr int kPausedFrameRate = 10;

std::atomic<bool> g_Signalled = false;

void HandleSignals() {
    for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { g_Signalled = true; });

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

/// Sleeps until the frame after the one that was due at `due`, and answers when that is. A late frame is not made up
/// for.
Clock::time_point Pace(Clock::time_point due, int frameRate) {
    if (frameRate <= 0) return due;
    const Clock::time_point next = std::max(due + Clock::duration(std::chrono::seconds(1)) / frameRate, Clock::now());
    std::this_thread::sleep_until(next);
    return next;
}

ExitStatus RunFrames(engine::Application& application, const CommandLine& line) {
    Clock::time_point due = Clock::now();
    for (int64_t frame = 1;; ++frame) {
        application.Step();
        if (application.IsQuitRequested() || g_Signalled) return kQuit;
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

Ending Run(const CommandLine& line) {
    std::optional<engine::Application> application;
    std::optional<engine::Window> window;
    try {
        application.emplace(line.Options());
        Wire();
        Boot();
        if (!line.headless) OpenWindow(window);
    } catch (const std::exception& failure) {
        base::Log::Error("cannot start: {}", failure.what());
        return {kCannotStart};
    }
    const ExitStatus status = RunFrames(*application, line);
    if (!line.screenshot.empty() && !SaveScreenshot(line.screenshot)) return {kCannotStart};
    return {status, !line.headless && device::IsRestartRequested()};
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
    const auto parsed = CommandLine::Parse(count, arguments);
    if (const auto* status = std::get_if<ExitStatus>(&parsed)) return *status;
    HandleSignals();
    AllowManyOpenFiles();
    const Ending ending = Run(std::get<CommandLine>(parsed));
    // Asked only now, so that a signal that came while the application was closing still ends the program.
    return ending.restart && !g_Signalled ? StartAgain(arguments) : ending.status;
}
