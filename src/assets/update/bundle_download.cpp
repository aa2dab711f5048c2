/*
 * Moves each queued bundle through three stages: a worker readies its file in the temporary
 * folder, a web request fills it, and a worker checks its hash. Step drives all of them; Advance
 * calls it once a frame and workers call it as soon as a stage ends, with m_Lock held.
 * Preparations and requests occupy a slot, while checks wait in a list of their own, which frees
 * the slot for the next download. Workers reach the download through the Waker, so the destructor
 * can cut them off.
 */
#include "assets/update/bundle_download.h"

#include <algorithm>
#include <future>
#include <type_traits>

#include "assets/utilities.h"
#include "base/composite_format.h"
#include "base/log.h"
#include "base/statics.h"
#include "base/text.h"

namespace adit::assets {

// A negative length counts as 0 and one above 2^40 as 2^40, so a sum stays within int64_t for up
// to some eight million bundles.
int64_t DownloadSize(const BundleManifest& bundle) {
    return std::clamp<int64_t>(bundle.Length, 0, int64_t{1} << 40);
}

std::string SizeText(int64_t bytes) {
    constexpr std::pair<double, const char*> kUnits[] = {{1e9, "gb"}, {1e6, "mb"}, {1e3, "kb"}};
    const auto amount = static_cast<double>(bytes);
    // The largest unit that fits wins: 1500000 gives "1.5 mb", 1000 gives "1.0 kb" and 999 falls
    // through to bytes.
    for (const auto& [size, unit] : kUnits)
        if (std::abs(amount) >= size) return base::CompositeFormat("{0:0.0} ", {amount / size}) + unit;
    return fmt::format("{} bytes", bytes);
}

std::string BundleAddress(std::string_view cacheUrl, const BundleManifest& bundle) {
    // Backslashes must become slashes before the encoding, which leaves "/" alone: "ui\main menu"
    // ends as "ui/main%20menu".
    return std::string(cacheUrl) + base::PercentEncode(base::ReplaceAll(bundle.Path, "\\", "/"), "/");
}

namespace {

/// Runs the work on a worker, whose end steps the download at once, so that what waits on it need not wait a frame.
template <typename Work, typename Waker>
auto RunThenStep(Work work, std::shared_ptr<Waker> waker) {
    using Result = std::invoke_result_t<Work&>;
    // A packaged_task cannot be copied, so the posted function shares it. What the work throws is
    // kept in the future and comes out at Take().
    const auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    engine::Task<Result> done(task->get_future());
    engine::Workers::Instance().Post([task, waker = std::move(waker)] {
        (*task)();
        // The result is ready by now, so this step finds it; stepping earlier could leave it to
        // the next frame.
        waker->Step();
    });
    return done;
}

}  // namespace

/// Has a worker step the download, for as long as there is one.
struct BundleDownload::Waker : std::enable_shared_from_this<Waker> {
    explicit Waker(BundleDownload* download) : download(download) {}

    /// From any thread, and without waiting.
    void Wake() {
        if (engine::Workers* workers = base::FindStatic<engine::Workers>())
            workers->Post([self = shared_from_this()] { self->Step(); });
    }

    /// On a worker.
    void Step() {
        // Held for the whole step, so that the destructor cannot clear the pointer while a step is
        // using the download.
        const std::lock_guard held(lock);
        if (download) download->StepOnWorker();
    }

    std::mutex lock;
    BundleDownload* download;
};

BundleDownload::BundleDownload(const std::vector<BundleManifest>& bundles, Route route, size_t slots)
    : m_Route(std::move(route)),
      m_Queue(bundles.begin(), bundles.end()),
      m_Slots(slots),
      m_Waker(std::make_shared<Waker>(this)) {}

BundleDownload::~BundleDownload() {
    {
        const std::lock_guard held(m_Waker->lock);
        m_Waker->download = nullptr;
    }
    // A worker that went on could check one file, and then install what a later download has put under its name.
    m_Stop.request_stop();
    // Waits for workers that hold the lock shared. The stop has to be requested first: a check
    // that gets the lock later sees it and leaves the files alone.
    const std::lock_guard lastWorkerLeft(*m_TouchingFiles);
}

bool BundleDownload::Advance() {
    const std::lock_guard held(m_Lock);
    if (m_StepFailure) std::rethrow_exception(std::exchange(m_StepFailure, nullptr));
    Step();
    // A file stays in this set from StartNext until its transfer fails or its check ends. After a
    // local failure this turns false although bundles may still be queued.
    return !m_FilesInUse.empty();
}

BundleDownload::Progress BundleDownload::GetProgress() const {
    const std::lock_guard held(m_Lock);
    return m_Progress;
}

std::optional<std::string> BundleDownload::LocalFailure() const {
    const std::lock_guard held(m_Lock);
    return m_LocalFailure;
}

void BundleDownload::StepOnWorker() {
    const std::lock_guard held(m_Lock);
    try {
        Step();
    } catch (...) {
        if (!m_StepFailure) m_StepFailure = std::current_exception();
    }
}

void BundleDownload::Step() {
    // Checks come first: each that ends frees a file name and may queue its bundle again, which
    // the starts below can use in the same pass.
    for (auto check = m_HashChecks.begin(); check != m_HashChecks.end();) {
        if (check->hashMatched.KeepWaiting()) {
            ++check;
        } else {
            EndHashCheck(*check);
            check = m_HashChecks.erase(check);
        }
    }
    for (std::optional<Transfer>& slot : m_Slots) {
        if (slot && slot->preparing && !slot->preparing->KeepWaiting() && !Send(*slot)) slot.reset();
        if (slot && slot->request && slot->request->IsDone()) EndTransfer(*std::exchange(slot, std::nullopt));
    }

    // Counted afresh on every step. A bundle of 1000 bytes counts 400 at progress 0.4, 1000 while
    // it is checked, and then moves to finishedSize.
    m_Progress.inFlightSize = 0;
    for (const HashCheck& check : m_HashChecks) m_Progress.inFlightSize += DownloadSize(check.bundle);
    for (std::optional<Transfer>& slot : m_Slots) {
        if (slot) {
            const auto size = static_cast<double>(DownloadSize(slot->bundle));
            if (slot->request) m_Progress.inFlightSize += static_cast<int64_t>(slot->request->Progress() * size);
        } else if (MayStartNext()) {
            slot = StartNext();
        }
    }
}

std::string BundleDownload::TemporaryPath(const BundleManifest& bundle) const {
    return m_Route.cache.CollectedPathOf(bundle.Path);
}

// A slow disk must not let the hash checks crowd other work out of the pool, and two records may name one file.
bool BundleDownload::MayStartNext() const {
    // With 4 slots nothing starts while 5 checks are pending. Only the front of the queue is
    // looked at, so a front whose file is in use holds back those behind it.
    return !m_Queue.empty() && !m_LocalFailure && m_HashChecks.size() <= m_Slots.size() &&
           !m_FilesInUse.contains(TemporaryPath(m_Queue.front()));
}

BundleDownload::Transfer BundleDownload::StartNext() {
    BundleManifest bundle = std::move(m_Queue.front());
    m_Queue.pop_front();
    m_FilesInUse.insert(TemporaryPath(bundle));
    // It reads the disk, which may be slow.
    auto prepare = [bundle, cache = m_Route.cache, touching = m_TouchingFiles] {
        const std::shared_lock lock(*touching);
        std::error_code absent;
        const uintmax_t kept = std::filesystem::file_size(cache.BeginCollecting(bundle), absent);
        return absent ? 0 : kept;
    };
    return {.bundle = std::move(bundle), .preparing = RunThenStep(std::move(prepare), m_Waker)};
}

bool BundleDownload::Send(Transfer& transfer) {
    const std::string file = TemporaryPath(transfer.bundle);
    try {
        transfer.resumed = std::exchange(transfer.preparing, std::nullopt)->Take() > 0;
    } catch (const std::exception& failure) {
        base::Log::Error("cannot download {}: {}", transfer.bundle.Path, failure.what());
        NoteLocalFailure(failure.what());
        m_FilesInUse.erase(file);
        CountFinished(transfer.bundle);
        return false;
    }
    transfer.request = engine::WebRequest::Send({
        .url = BundleAddress(m_Route.url, transfer.bundle),
        .stallLimit = m_Route.stallLimit,
        .leastRate = m_Route.leastRate,
        .file = file,
        .resume = true,
        .onDone = [waker = m_Waker] { waker->Wake(); },
        .maxBodySize = static_cast<uint64_t>(DownloadSize(transfer.bundle)),
    });
    return true;
}

void BundleDownload::EndTransfer(const Transfer& transfer) {
    const std::string file = TemporaryPath(transfer.bundle);
    const engine::WebRequest& request = *transfer.request;
    if (!request.Succeeded()) {
        base::Log::Error("cannot download {} from {}: {}", transfer.bundle.Path, request.Url(), request.Error());
        // Trouble with the network costs this one bundle; a file error would likely meet the next
        // ones too, and so no more are started.
        if (request.Result() == engine::WebResult::FileError) NoteLocalFailure(request.Error());
        m_FilesInUse.erase(file);
        return CountFinished(transfer.bundle);
    }
    auto check = [bundle = transfer.bundle, cache = m_Route.cache, stop = m_Stop.get_token(),
                  touching = m_TouchingFiles] {
        const std::shared_lock lock(*touching);
        return !stop.stop_requested() && cache.Collect(bundle, stop);
    };
    m_HashChecks.push_back({transfer.bundle, request.Url(), RunThenStep(std::move(check), m_Waker), transfer.resumed});
}

void BundleDownload::EndHashCheck(HashCheck& check) {
    // Freed before anything else, since a bundle queued again could not start while its own file
    // counts as in use.
    m_FilesInUse.erase(TemporaryPath(check.bundle));
    const std::string& path = check.bundle.Path;
    try {
        if (check.hashMatched.Take()) return CountFinished(check.bundle);
        // The server may have changed the file since the part that was kept, which is gone now.
        if (check.resumed) {
            base::Log::Info("{} from {} had the wrong hash once continued, and is downloaded from its beginning", path,
                            check.url);
            // With the file removed, the next attempt begins at 0 bytes and is not marked as
            // resumed, so a second mismatch ends it.
            return m_Queue.push_front(check.bundle);
        }
        base::Log::Error("cannot install {} from {}: the file has the wrong hash or length", path, check.url);
        CountFinished(check.bundle);
    } catch (const std::exception& failure) {
        const std::string& folder = m_Route.cache.TemporaryDirectory();
        base::Log::Error("cannot install {} in {}: {}", path, folder, failure.what());
        NoteLocalFailure(fmt::format("cannot write the folder {}: {}", folder, failure.what()));
    }
}

void BundleDownload::NoteLocalFailure(std::string failure) {
    if (!m_LocalFailure) m_LocalFailure = std::move(failure);
}

void BundleDownload::CountFinished(const BundleManifest& bundle) {
    ++m_Progress.finishedCount;
    m_Progress.finishedSize += DownloadSize(bundle);
}

}  // namespace adit::assets
