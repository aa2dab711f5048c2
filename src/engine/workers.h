#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "engine/routine.h"

namespace adit::engine {

/// The outcome of a worker's job. A routine can await it; dropping it neither waits for the job nor cancels it.
template <class Result>
class Task : public Waitable {
public:
    explicit Task(std::future<Result> future) : m_Future(std::move(future)) {}

    bool KeepWaiting() const override {
        return m_Future.valid() && m_Future.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    /// Blocks until the job is over, and gives its result or throws its failure. Once only.
    Result Take() { return m_Future.get(); }

private:
    std::future<Result> m_Future;
};

/// The pool of worker threads. A job must not touch engine objects or the scripts, and must own what it uses.
class Workers {
public:
    static Workers& Instance();

    Workers();
    ~Workers();

    /// The job's failure is logged.
    void Post(std::function<void()> job);

    template <class Job>
    auto Run(Job job) {
        using Result = std::invoke_result_t<Job&>;
        const auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        Task<Result> outcome(task->get_future());
        Post([task] { (*task)(); });
        return outcome;
    }

    /// True once the application quits. A long job looks at this now and then.
    bool IsStopping() const { return m_Stopping; }

    /// Drops the jobs that have not begun, and waits for the others.
    void Stop();

private:
    struct Pool;

    std::atomic<bool> m_Stopping = false;
    std::unique_ptr<Pool> m_Pool;
};

}  // namespace adit::engine
