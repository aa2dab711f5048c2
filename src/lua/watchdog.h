#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

struct lua_State;
struct lua_Debug;

namespace adit::lua {

/// Stops a call from the host into a VM's scripts that does not return in time: one that has run past its limit, or
/// for a second since the program was asked to end. The script then fails with an error that names its file and line,
/// also where it loops in compiled code, and so does every script that the failure unwinds, whatever it catches; the
/// host goes on. Time here is the machine's own, for a call that never returns stops every clock that the host steps.
class Watchdog {
public:
    static constexpr double kDefaultLimit = 5;

    /// Watches the VM, which runs on the thread that makes the watchdog, and whose calls add to `calls`: odd while one
    /// runs, so that each call adds two.
    Watchdog(lua_State* stack, std::atomic<uint64_t>& calls);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;

    void SetLimit(double seconds);

    /// After a call that no other encloses has ended: takes back the stop of that call, if it was stopped.
    void Settle();

    /// From now on no call has more than a second left. Safe in a signal handler.
    static void Hurry();

private:
    void Watch();
    void Stop(uint64_t call);

    static void OnSignal(int);
    static void OnHook(lua_State* stack, lua_Debug*);

    lua_State* m_Stack;
    pthread_t m_Home;

    const std::atomic<uint64_t>& m_Calls;

    /// The call to stop, and why: the limit, in seconds, or 0 for the end of the program.
    std::atomic<uint64_t> m_Target = 0;
    std::atomic<double> m_StoppedAfter = 0;

    std::atomic<double> m_Limit = kDefaultLimit;

    /// What the stopped call fails with, everywhere that it goes on. Only the VM's thread touches it.
    std::string m_Failure;
    bool m_Stopping = false;

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Ending = false;
    std::thread m_Thread;
};

}  // namespace adit::lua
