/*
 * Runs queued jobs one after another on a worker thread and passes their reports to the latest
 * reporter. AddEvent queues a job and wakes Work, which hands it to Perform; a download reports
 * its speed on the way and its file once it has succeeded. One mutex guards both the queue and the
 * reporter, and it is not held while a job or a reporter runs.
 */
#include "game/managers/thread_manager.h"

#include "base/log.h"
#include "engine/time.h"
#include "engine/web_request.h"

namespace adit {

game::ThreadManager& core::Base::ThreadManager() {
    return *facade().GetManager<game::ThreadManager>(game::ThreadManager::kName);
}

}  // namespace adit

namespace adit::game {

void ThreadManager::AddEvent(ThreadEvent event, Reporter reporter) {
    const std::lock_guard lock(m_Lock);
    m_Reporter = std::move(reporter);
    m_Events.push_back(std::move(event));
    m_Queued.notify_one();
}

void ThreadManager::OnStart() {
    // The thread uses this object, so it has to end first: assigning an empty jthread in OnDestroy
    // requests a stop and joins.
    m_Thread = std::jthread([this](const std::stop_token& stop) { Work(stop); });
}

void ThreadManager::Work(const std::stop_token& stop) {
    std::unique_lock lock(m_Lock);
    // The wait releases the lock while it sleeps, and a stop request ends it. It returns the
    // predicate's value, which is true while jobs remain, so the second test is what leaves them
    // undone on a stop.
    while (m_Queued.wait(lock, stop, [this] { return !m_Events.empty(); }) && !stop.stop_requested()) {
        const ThreadEvent event = std::move(m_Events.front());
        m_Events.pop_front();
        // Report locks the same mutex, which is not recursive, so keeping it here would deadlock.
        // It would also block AddEvent for a whole download.
        lock.unlock();
        // Perform throws when a job fails, and an exception that left the thread's function would
        // terminate the program.
        base::Guarded([&] { Perform(event, stop); });
        lock.lock();
    }
}

void ThreadManager::Perform(const ThreadEvent& event, const std::stop_token& stop) {
    if (event.Key == ThreadEvent::kUpdateExtract) {
        base::Log::Warning("Thread evParams: >>{}", event.evParams.size());
        Report({ThreadEvent::kUpdateDownload});
    } else if (event.Key == ThreadEvent::kUpdateDownload) {
        if (event.evParams.size() < 2) throw base::Error("a download needs an address and a file");
        Download(base::ToText(event.evParams[0]), base::ToText(event.evParams[1]), stop);
    }
}

void ThreadManager::Download(const std::string& url, const std::string& file, const std::stop_token& stop) {
    const double start = engine::Time::RealSinceStartup();
    engine::WebRequest request = engine::WebRequest::Send({.url = url, .file = file});

    uint64_t reported = 0;
    const auto reportProgress = [&] {
        const uint64_t received = request.ReceivedBytes();
        // The exchange stores the new count and yields the old one, so nothing is reported unless
        // bytes have arrived since the last report.
        if (received == std::exchange(reported, received)) return;
        const double seconds = engine::Time::RealSinceStartup() - start;
        // The average since the start, not the present rate: 512000 bytes in 2 seconds are 500 /
        // 2, shown as 250.00 kb/s.
        const double speed = seconds > 0 ? static_cast<double>(received) / 1024 / seconds : 0;
        Report({NotiData::kUpdateProgress, base::CompositeFormat("{0:0.00} kb/s", {speed})});
    };
    request.Wait([&] {
        reportProgress();
        return !stop.stop_requested();
    });

    // A stopped download ends with neither a finish report nor an error.
    if (stop.stop_requested()) return;
    if (!request.Succeeded()) throw base::Error("cannot download {}: {}", file, request.Error());
    reportProgress();
    Report({ThreadEvent::kUpdateDownload, file});
}

void ThreadManager::Report(const NotiData& report) {
    std::unique_lock lock(m_Lock);
    // The reporter is copied under the lock and called without it, so it may call AddEvent itself.
    const Reporter reporter = m_Reporter;
    lock.unlock();
    if (reporter) reporter(report);
}

}  // namespace adit::game
