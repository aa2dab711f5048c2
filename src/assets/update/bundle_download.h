#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>

#include "assets/update/bundle_cache.h"
#include "engine/web_request.h"
#include "engine/workers.h"

namespace adit::assets {

/// What a bundle counts for in the progress: its length, kept where no sum over a manifest can overflow.
int64_t DownloadSize(const BundleManifest& bundle);

/// As in "999 bytes" or "1.5 mb".
std::string SizeText(int64_t bytes);

/// The address of a bundle below the cache folder on the content server, which ends in "/".
std::string BundleAddress(std::string_view cacheUrl, const BundleManifest& bundle);

/// Downloads bundles, a few at a time, into the temporary folder, and has workers check each one that has come. One
/// that fails is logged, with its cause, and left out; what a cut or stalled download has received stays, and the
/// next download of the bundle goes on from there. As soon as a download or a check ends, a worker starts what may
/// start, between frames. Dropping this aborts what is under way.
class BundleDownload {
public:
    struct Route {
        /// The cache folder on the content server. It ends in "/".
        std::string url;
        BundleCache cache;
        /// Seconds in which nothing comes, or fewer than `leastRate` bytes a second, after which a download fails.
        double stallLimit;
        uint64_t leastRate;
    };

    /// A failed download is finished too. A bundle that could not be written is not.
    struct Progress {
        int32_t finishedCount = 0;
        int64_t finishedSize = 0;
        int64_t inFlightSize = 0;
    };

    BundleDownload(const std::vector<BundleManifest>& bundles, Route route, size_t slots);
    BundleDownload(const BundleDownload&) = delete;
    ~BundleDownload();

    /// Once a frame. True while anything is under way.
    bool Advance();

    Progress GetProgress() const;

    /// The first failure that trying again cannot mend: a folder that cannot be made or written, or a full disk. Once
    /// there is one, no further download starts.
    std::optional<std::string> LocalFailure() const;

private:
    struct Waker;
    struct Transfer {
        BundleManifest bundle;

        /// Until the request is sent: how many bytes an earlier download left in the file, which a worker readies.
        std::optional<engine::Task<uintmax_t>> preparing;
        std::optional<engine::WebRequest> request;

        /// It went on from what an earlier download had left.
        bool resumed = false;
    };

    struct HashCheck {
        BundleManifest bundle;
        std::string url;
        engine::Task<bool> hashMatched;
        bool resumed;
    };

    /// Ends what has ended, and starts what may start. With m_Lock held.
    void Step();
    void StepOnWorker();

    std::string TemporaryPath(const BundleManifest& bundle) const;
    bool MayStartNext() const;
    Transfer StartNext();
    /// Sends the request once the file is ready. False when it cannot be.
    bool Send(Transfer& transfer);
    void EndTransfer(const Transfer& transfer);
    void EndHashCheck(HashCheck& check);
    void CountFinished(const BundleManifest& bundle);
    void NoteLocalFailure(std::string failure);

    const Route m_Route;
    std::deque<BundleManifest> m_Queue;
    std::vector<std::optional<Transfer>> m_Slots;
    std::vector<HashCheck> m_HashChecks;
    std::set<std::string> m_FilesInUse;
    Progress m_Progress;
    std::optional<std::string> m_LocalFailure;

    std::stop_source m_Stop;

    /// Workers step the download too, as each request or check ends: the state is theirs and the frame's in turn.
    mutable std::mutex m_Lock;
    const std::shared_ptr<Waker> m_Waker;

    /// What a worker's step threw, for the next Advance().
    std::exception_ptr m_StepFailure;

    /// Shared by the workers while they touch files.
    const std::shared_ptr<std::shared_mutex> m_TouchingFiles = std::make_shared<std::shared_mutex>();
};

}  // namespace adit::assets
