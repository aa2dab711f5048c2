#include "lua/watchdog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include <fmt/format.h>
#include <lua.hpp>

#include "lua/vm_state.h"

namespace adit::lua {
namespace {

using Clock = std::chrono::steady_clock;

/// How often a watchdog looks at its VM. A call is stopped this much after its time, at most twice over.
constexpr auto kTick = std::chrono::milliseconds(100);

/// How long the VM's thread may take to answer the signal, which it does at once unless the machine stalls.
constexpr auto kAnswerTime = std::chrono::seconds(1);

/// Its default is to be ignored, so a stray one does no harm, and nothing else in the program uses it.
constexpr int kStopSignal = SIGURG;

/// When the program was asked to end, in nanoseconds of the steady clock; 0 until it is. A signal is the process's.
std::atomic<int64_t> g_HurriedAt = 0;

/// The VM that runs the profiler, whose compiled code leaves its trace when the profiler's signal comes. The process
/// has one profiler, and so one VM whose compiled loops can be stopped; the game has one VM at a time.
std::atomic<lua_State*> g_Profiled = nullptr;

/// One stop at a time is handed to a VM's thread: its VM, and the thread.
std::mutex g_StopMutex;
std::atomic<lua_State*> g_StopState = nullptr;
std::atomic<pthread_t> g_StopThread{};

// Compiled code tests at each new line whether the profiler's signal has come, which with an interval that never passes
// it does only when the watchdog raises it.
constexpr const char* kProfilerMode = "li2000000000";

void InstallSignalHandler(void (*handler)(int)) {
    static std::once_flag installed;
    std::call_once(installed, [handler] {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kStopSignal, &action, nullptr);
    });
}

/// Whether the profiler still holds its signal; a script may have stopped it through `jit.profile`.
bool ProfilerListens() {
    struct sigaction current {};
    if (sigaction(SIGPROF, nullptr, &current) != 0) return false;
    return (current.sa_flags & SA_SIGINFO) || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
}

/// The binding's own Lua, such as the routine that resumes a script's coroutine and adds its traceback to its error.
bool IsBindingsOwn(lua_State* stack) {
    constexpr std::string_view kChunks[] = {"=binding", "=loading", "=routines"};
    lua_Debug running{};
    return lua_getstack(stack, 0, &running) && lua_getinfo(stack, "S", &running) &&
           std::ranges::find(kChunks, std::string_view(running.source)) != std::end(kChunks);
}

}  // namespace

Watchdog::Watchdog(lua_State* stack, std::atomic<uint64_t>& calls)
    : m_Stack(stack), m_Home(pthread_self()), m_Calls(calls) {
    InstallSignalHandler(OnSignal);
    lua_State* none = nullptr;
    if (g_Profiled.compare_exchange_strong(none, stack))
        luaJIT_profile_start(
            stack, kProfilerMode, [](void*, lua_State*, int, int) {}, nullptr);
    m_Thread = std::thread([this] { Watch(); });
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(m_Mutex);
        m_Ending = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
    if (g_Profiled.load() == m_Stack) {
        luaJIT_profile_stop(m_Stack);
        g_Profiled = nullptr;
    }
}

void Watchdog::SetLimit(double seconds) {
    m_Limit = seconds;
}

void Watchdog::Settle() {
    if (!m_Stopping) return;
    lua_sethook(m_Stack, nullptr, 0, 0);
    m_Stopping = false;
    m_Failure.clear();
}

void Watchdog::Hurry() {
    g_HurriedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void Watchdog::Watch() {
    uint64_t seen = 0;
    Clock::time_point since;
    std::unique_lock lock(m_Mutex);
    while (!m_Wake.wait_for(lock, kTick, [this] { return m_Ending; })) {
        const uint64_t call = m_Calls.load(std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        if (call % 2 == 0) continue;
        if (call != seen) {
            seen = call;
            since = now;
            continue;
        }
        const double limit = m_Limit;
        const int64_t hurried = g_HurriedAt;
        const Clock::time_point hurriedAt{std::chrono::nanoseconds(hurried)};
        if (now - since >= std::chrono::duration<double>(limit))
            m_StoppedAfter = limit;
        else if (hurried != 0 && now - std::max(since, hurriedAt) >= std::chrono::seconds(1))
            m_StoppedAfter = 0;
        else
            continue;
        // Again on each tick while the call runs, since the VM's thread may have been changing its hooks itself.
        lock.unlock();
        Stop(call);
        lock.lock();
    }
}

void Watchdog::Stop(uint64_t call) {
    m_Target = call;
    const std::lock_guard serial(g_StopMutex);
    g_StopThread = m_Home;
    g_StopState = m_Stack;
    if (pthread_kill(m_Home, kStopSignal) != 0) return void(g_StopState = nullptr);
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    while (g_StopState.load() == m_Stack && Clock::now() < deadline) std::this_thread::sleep_for(kTick / 100);
    lua_State* unanswered = m_Stack;
    g_StopState.compare_exchange_strong(unanswered, nullptr);
}

void Watchdog::OnSignal(int) {
    const int saved = errno;
    if (pthread_equal(g_StopThread.load(), pthread_self()))
        if (lua_State* stack = g_StopState.exchange(nullptr)) {
            // An instruction hook is what the interpreter answers; a compiled loop runs no hook, but leaves its trace
            // when the profiler's signal asks it to, and the interpreter then goes on with the hook.
            lua_sethook(stack, OnHook, LUA_MASKCOUNT, 1);
            if (g_Profiled.load() == stack && ProfilerListens()) raise(SIGPROF);
        }
    errno = saved;
}

void Watchdog::OnHook(lua_State* stack, lua_Debug*) {
    VmState& state = VmState::Of(stack);
    Watchdog& watchdog = *state.watchdog;
    // The stopped call ended before the hook came.
    if (watchdog.m_Calls.load(std::memory_order_relaxed) != watchdog.m_Target.load())
        return void(lua_sethook(stack, nullptr, 0, 0));
    // The failure goes on through it as the binding's Lua passes it, and comes again in the script that it returns to.
    if (IsBindingsOwn(stack)) return;
    if (!watchdog.m_Stopping) {
        watchdog.m_Stopping = true;
        state.unsettled = true;
        luaL_where(stack, 0);
        const std::string where = lua_tostring(stack, -1);
        lua_pop(stack, 1);
        const double after = watchdog.m_StoppedAfter;
        watchdog.m_Failure =
            where +
            (after > 0
                 ? fmt::format("the script was stopped after running for {} s (the setting scriptTimeLimit)", after)
                 : std::string("the script was stopped a second after the program was asked to end"));
    }
    lua_pushlstring(stack, watchdog.m_Failure.data(), watchdog.m_Failure.size());
    lua_error(stack);
}

}  // namespace adit::lua
