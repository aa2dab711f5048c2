/*
 * Looks up on worker threads where each candidate bundle is held, so that the caller learns which
 * are missing and which are already collected. The constructor posts one task, which fills the
 * candidates and posts further tasks to share them. The owner polls `KeepWaiting`, and the results
 * in the shared `Work` are read only once its count of workers is zero.
 */
#include "assets/update/difference_scan.h"

#include <algorithm>

#include "base/log.h"
#include "engine/workers.h"

namespace adit::assets {

/// No worker waits for another: each takes the next candidate until none is left, and the last to leave ends the scan.
struct DifferenceScan::Work : std::enable_shared_from_this<Work> {
    explicit Work(BundleCache cache) : cache(std::move(cache)) {}

    void Begin(ManifestPtr target, const ManifestPtr& builtIn, size_t parallelism) {
        // The candidates are its records.
        manifest = std::move(target);
        failed = !manifest || !base::Guarded([&] {
            if (!builtIn) throw base::Error("there is no built-in manifest to compare with");
            candidates = BundleOrigins(*manifest, *builtIn).updated;
            held.resize(candidates.size(), BundleCache::Holding::Nowhere);
        });
        for (size_t started = 1; started < std::min(parallelism, held.size()); ++started) {
            // Counted before it is posted, or the count could reach zero with a task still queued.
            // This thread takes a share too: 3 candidates and a parallelism of 8 post two tasks.
            ++workers;
            engine::Workers::Instance().Post([self = shared_from_this()] { self->HashCandidates(); });
        }
        HashCandidates();
    }

    void HashCandidates() {
        // `next++` gives out each index once, so no two workers write the same entry of `held`,
        // which needs no lock.
        for (size_t i = next++; i < held.size() && !stop.stop_requested(); i = next++)
            base::Guarded([&] { held[i] = cache.Find(candidates[i], stop.get_token()); });
        --workers;
    }

    const BundleCache cache;
    std::stop_source stop;
    bool failed = false;
    ManifestPtr manifest;
    BundleOrigins::Records candidates;

    std::vector<BundleCache::Holding> held;
    std::atomic<size_t> next = 0;
    // Starts at 1 for the constructor's task, so that the scan does not look finished before that
    // has run.
    std::atomic<size_t> workers = 1;
};

DifferenceScan::DifferenceScan(ManifestPtr target, ManifestPtr builtIn, BundleCache cache, size_t parallelism)
    : m_Work(std::make_shared<Work>(std::move(cache))) {
    engine::Workers::Instance().Post([work = m_Work, target = std::move(target), builtIn = std::move(builtIn),
                                      parallelism] { work->Begin(target, builtIn, parallelism); });
}

DifferenceScan::~DifferenceScan() {
    // Does not wait for the tasks: they share ownership of `Work`, which lives until the last of
    // them lets go.
    m_Work->stop.request_stop();
}

bool DifferenceScan::KeepWaiting() const {
    return m_Work->workers > 0;
}

std::optional<std::vector<BundleManifest>> DifferenceScan::Missing() const {
    if (KeepWaiting() || m_Work->failed) return std::nullopt;
    return Found(BundleCache::Holding::Nowhere);
}

std::vector<BundleManifest> DifferenceScan::Collected() const {
    return KeepWaiting() || m_Work->failed ? std::vector<BundleManifest>() : Found(BundleCache::Holding::Collected);
}

std::vector<BundleManifest> DifferenceScan::Found(BundleCache::Holding holding) const {
    std::vector<BundleManifest> found;
    found.reserve(std::count(m_Work->held.begin(), m_Work->held.end(), holding));
    for (size_t i = 0; i < m_Work->candidates.size(); ++i)
        if (m_Work->held[i] == holding) found.push_back(m_Work->candidates[i]);
    return found;
}

}  // namespace adit::assets
