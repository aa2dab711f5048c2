/*
 * Runs a program as a child process for a test and watches it from outside. The constructor sends
 * both output streams to one file in a temporary folder, which Output() reads afresh at each call.
 * Waiting is polling: WaitUntil() repeats a condition until it holds or the time is up, and
 * HasEnded() collects the exit status once and keeps it.
 */
#include "support/process.h"

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"
#include "base/file.h"

namespace adit::test {

namespace {

// The test programs are in tests/ and the benchmarks in bin/, both directly below the build folder. A build for another
// processor has a script of each program's name in emulated/, which runs it through the emulator.
std::filesystem::path BuildFolder() {
    // A test at /build/tests/unit gives /build.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

}  // namespace

std::string ProgramPath(std::string_view name) {
    return (BuildFolder() / (ProgramsAreEmulated() ? "emulated" : "bin") / name).string();
}

bool ProgramsAreEmulated() {
    return std::filesystem::exists(BuildFolder() / "emulated");
}

bool IsLongRun() {
    const char* value = std::getenv("ADIT_LONG");
    return value && std::string_view(value) == "1";
}

// The command is taken by value, since the argument pointers lead into its strings and must stay
// good until the spawn. It needs at least the program's name.
Process::Process(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    // Created here, because the child opens it without O_CREAT.
    const std::filesystem::path output = m_Folder.Write("output", "");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_APPEND, 0);
    // Both streams share one open file, so their text stands in the order in which it was written.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Keeps the child from inheriting the test's own files and sockets, which it would otherwise
    // hold open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const int error = posix_spawnp(&m_Id, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The error is the return value, not errno. As the constructor throws, the destructor does not
    // run, and nothing is killed by an id that was never set.
    if (error) throw base::Error("cannot run {}: {}", command[0], std::generic_category().message(error));
}

Process::~Process() {
    // Once the child has been waited for, its id may belong to another process and must not be
    // signalled.
    if (HasEnded()) return;
    kill(m_Id, SIGKILL);
    // Collects the killed child, so that no zombie is left.
    waitpid(m_Id, nullptr, 0);
}

std::string Process::Output() const {
    return base::ReadFile(m_Folder / "output");
}

int Process::Wait(double seconds) {
    WaitUntil([this] { return HasEnded(); }, seconds);
    // Always set here, since WaitUntil() returns only after HasEnded() was true.
    return *m_Status;
}

void Process::WaitForOutput(std::string_view text, double seconds) {
    const auto written = [&] { return Output().find(text) != std::string::npos; };
    WaitUntil([&] { return HasEnded() || written(); }, seconds);
    // Looks once more, because the text may have come just before the end.
    if (!written()) throw base::Error("the process ended without writing \"{}\":\n{}", text, Output());
}

void Process::Signal(int number) {
    if (!HasEnded()) kill(m_Id, number);
}

double Process::PeakMemory() const {
    constexpr std::string_view kLabel = "VmHWM:";
    const std::string status = base::ReadFile(fmt::format("/proc/{}/status", m_Id));
    // The line counts in units of 1024 bytes: "VmHWM: 2048 kB" gives 2097152.
    return std::stod(status.substr(status.find(kLabel)).substr(kLabel.size())) * 1024;
}

double Process::CpuSeconds() const {
    // The fields after the command's name, which is in parentheses and may hold spaces; user and system time are the
    // 12th and 13th of them.
    const std::string stat = base::ReadFile(fmt::format("/proc/{}/stat", m_Id));
    // Starts at the state, the first field after the name. The last parenthesis is sought, as the
    // name may hold some too. With 150 and 50 ticks at 100 a second the result is 2.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 0; index < 13 && fields >> field; ++index)
        if (index >= 11) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool Process::HasEnded() {
    // A child can be collected only once, so the status is kept and later calls do not ask again.
    // An exit with 3 gives 3, and SIGKILL, which is 9, gives 137.
    if (int status = 0; !m_Status && waitpid(m_Id, &status, WNOHANG) == m_Id)
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_Status.has_value();
}

void Process::WaitUntil(const std::function<bool()>& condition, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition comes before the deadline, so one that already holds passes even with no time
    // left.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw base::Error("waited {} s in vain for a process:\n{}", seconds, Output());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace adit::test
