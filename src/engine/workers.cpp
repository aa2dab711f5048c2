#include "engine/workers.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "base/log.h"
#include "base/statics.h"

namespace adit::engine {

struct Workers::Pool {
    // Jobs wait for the disk as often as they compute, so a small machine still gets a few threads.
    asio::thread_pool threads{std::clamp(std::thread::hardware_concurrency(), 4u, 16u)};
};

Workers& Workers::Instance() {
    return base::Static<Workers>();
}

Workers::Workers() : m_Pool(std::make_unique<Pool>()) {}

Workers::~Workers() {
    Stop();
}

void Workers::Post(std::function<void()> job) {
    if (!m_Stopping) asio::post(m_Pool->threads, [job = std::move(job)] { base::Guarded(job); });
}

void Workers::Stop() {
    m_Stopping = true;
    m_Pool->threads.stop();
    m_Pool->threads.join();
}

}  // namespace adit::engine
