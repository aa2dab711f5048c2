#pragma once

#include <condition_variable>
#include <deque>
#include <thread>

#include "base/composite_format.h"
#include "core/base.h"

namespace adit::game {

/// A job for the ThreadManager. That of kUpdateDownload has two texts: the address and the file.
struct ThreadEvent {
    static constexpr const char* kUpdateExtract = "UpdateExtract";
    static constexpr const char* kUpdateDownload = "UpdateDownload";

    std::string Key;
    std::vector<base::FormatValue> evParams;
};

/// A job's report: ThreadEvent::kUpdateDownload with the finished file, or kUpdateProgress with the speed as a text.
struct NotiData {
    static constexpr const char* kUpdateProgress = "UpdateProgress";

    std::string evName;
    base::FormatValue evParam;
};

/// Works off its jobs one by one, on a thread that runs from its first tick until it is destroyed. A job that fails is
/// logged, and is not reported as finished.
class ThreadManager final : public core::Manager {
public:
    static constexpr std::string_view kName = "ThreadManager";

    /// Called on the worker thread.
    using Reporter = std::function<void(const NotiData&)>;

    /// From now on `reporter` gets all reports, those of earlier jobs too.
    void AddEvent(ThreadEvent event, Reporter reporter);

private:
    void OnStart() override;
    void OnDestroy() override { m_Thread = {}; }

    void Work(const std::stop_token& stop);
    void Perform(const ThreadEvent& event, const std::stop_token& stop);
    void Download(const std::string& url, const std::string& file, const std::stop_token& stop);
    void Report(const NotiData& report);

    std::mutex m_Lock;
    std::condition_variable_any m_Queued;
    std::deque<ThreadEvent> m_Events;
    Reporter m_Reporter;
    std::jthread m_Thread;
};

}  // namespace adit::game
