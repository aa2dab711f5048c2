/*
 * Opens bundles and reads their assets, either at once or through a job that a worker runs. A
 * request holds the job; a routine polls KeepWaiting(), and Take() then turns the result into an
 * object on the caller's thread. Workers thus do just the file work, while bundles and assets are
 * created by whoever takes them. Failures travel as exceptions up to Take() or LoadFromFile(),
 * where they are logged and become an empty handle.
 */
#include "engine/asset_bundle.h"

#include <algorithm>
#include <optional>

#include "base/file.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/bundle_file.h"
#include "engine/scenes.h"
#include "engine/time.h"
#include "engine/workers.h"

namespace adit::engine {

/// Work for a worker that the main thread does itself when it needs the result first, so that a synchronous load never
/// waits behind other jobs.
template <class Result>
class detail::BundleJob {
public:
    static std::shared_ptr<BundleJob> Start(std::function<Result()> work) {
        auto job = std::make_shared<BundleJob>(std::move(work));
        // The queue holds a weak pointer, so a job whose request was dropped before a worker
        // reached it is skipped.
        Workers::Instance().Post([wanted = std::weak_ptr(job)] {
            if (const auto running = wanted.lock()) running->Run();
        });
        return job;
    }

    explicit BundleJob(std::function<Result()> work) : m_Work(std::move(work)) {}

    /// Never in the frame that asked for it, so that the order of events does not depend on the worker's speed.
    bool IsDone() const { return m_Done && Time::FrameCount() != m_StartFrame; }

    // Does the work here if no worker has begun, waits on the lock if one is busy with it, and
    // goes straight on if it is finished. A second call finds m_Result empty and throws the
    // initial text of m_Failure, or the work's own failure if there was one.
    Result Take() {
        Run();
        if (!m_Result) throw base::Error(m_Failure);
        return *std::exchange(m_Result, std::nullopt);
    }

private:
    void Run() {
        const std::lock_guard lock(m_Lock);
        // Whoever gets the lock second, worker or taker, finds the work finished and leaves the
        // result alone.
        if (m_Done) return;
        try {
            m_Result = m_Work();
        } catch (const std::exception& failure) {
            m_Failure = failure.what();
        }
        // Set last, because IsDone() reads it without the lock: once it is true, the result or the
        // failure is in place. A failure counts as done too, or a waiting routine would not wake.
        m_Done = true;
    }

    // A job started in frame 10 and finished at once still reports done from frame 11 on.
    const int64_t m_StartFrame = Time::FrameCount();
    std::function<Result()> m_Work;
    std::mutex m_Lock;
    std::atomic<bool> m_Done = false;
    std::optional<Result> m_Result;
    std::string m_Failure = "the result has been taken already";
};

namespace {

/// The failure is logged, and written to `told` when it is given.
void TellFailure(std::string line, std::string* told) {
    base::Log::Error(line);
    if (told) *told = std::move(line);
}

template <class Open>
Handle<AssetBundle> MakeBundle(const std::filesystem::path& path, std::string* told, const Open& open) {
    // Opening happens inside the try, so a failed read and a failed creation are told in the same
    // way.
    try {
        return Create<AssetBundle>(open());
    } catch (const std::exception& failure) {
        TellFailure(fmt::format("cannot load the bundle {}: {}", path.string(), failure.what()), told);
        return nullptr;
    }
}

}  // namespace

BundleRequest::BundleRequest(std::filesystem::path path, std::shared_ptr<Job> job)
    : m_Path(std::move(path)), m_Job(std::move(job)) {}

BundleRequest BundleRequest::FromFile(std::filesystem::path path) {
    // The job copies the path, which must happen before the next line moves it away.
    auto job = Job::Start([path] { return std::make_shared<BundleFile>(path); });
    return {std::move(path), std::move(job)};
}

BundleRequest BundleRequest::FromPackage(std::filesystem::path path) {
    const std::filesystem::path folder = Application::Instance().StreamingAssetsPath();
    // Normalised first, so that ".." cannot hide: below "/p/StreamingAssets", the path
    // "/p/StreamingAssets/../x" becomes "/p/x", whose relative form is "../x".
    if (base::StaysInside(path.lexically_normal().lexically_relative(folder).string()))
        return FromFile(std::move(path));
    // The refusal is a job that fails, so the caller meets it in Take() like any other failure.
    return {std::move(path), Job::Start([]() -> std::shared_ptr<BundleFile> {
                throw base::Error("it is not below the streaming-assets folder");
            })};
}

bool BundleRequest::KeepWaiting() const {
    return !m_Job->IsDone();
}

Handle<AssetBundle> BundleRequest::Take(std::string* failure) {
    return MakeBundle(m_Path, failure, [&] { return m_Job->Take(); });
}

bool AssetRequest::KeepWaiting() const {
    return m_Job && !m_Job->IsDone();
}

Handle<Object> AssetRequest::Take(std::string* failure) {
    // An empty bundle handle gives an empty result, with nothing logged or written to `failure`.
    if (!m_Bundle) return nullptr;
    // LoadAsync() starts no job for a name the bundle lacks or an asset already loaded; Load()
    // answers both without reading the file.
    if (!m_Job) return m_Bundle->Load(m_Path, failure);
    try {
        // Failures of the read are caught below; LoadFromBytes() tells those of the import itself.
        return m_Bundle->LoadFromBytes(m_Path, m_Job->Take(), failure);
    } catch (const std::exception& reading) {
        TellFailure(fmt::format("cannot load the asset \"{}\": {}", m_Path, reading.what()), failure);
        return nullptr;
    }
}

Handle<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* failure) {
    return MakeBundle(path, failure, [&] { return std::make_shared<BundleFile>(path); });
}

std::vector<Handle<AssetBundle>> AssetBundle::AllLoaded() {
    std::vector<Handle<AssetBundle>> bundles;
    for (const Handle<AssetLibrary>& library : AllOpen())
        if (Handle<AssetBundle> bundle = library.As<AssetBundle>()) bundles.push_back(std::move(bundle));
    return bundles;
}

AssetBundle::AssetBundle(std::shared_ptr<BundleFile> file)
    : m_File(std::move(file)),
      m_HoldsScene(std::any_of(m_File->Names().begin(), m_File->Names().end(),
                               [](const std::string& name) { return name.ends_with(Scenes::kEnding); })) {
    SetName(m_File->Path().filename().string());
}

AssetRequest AssetBundle::LoadAsync(std::string_view path) {
    AssetRequest request;
    request.m_Bundle = *this;
    request.m_Path = path;
    if (Contains(path) && !FindLoaded(path)) {
        // The job shares the file instead of touching the bundle, so the read can finish even if
        // the bundle is destroyed meanwhile. The name is lowered because the listed names are in
        // lower case.
        request.m_Job = detail::BundleJob<base::Bytes>::Start(
            [file = m_File, name = base::ToLower(path)] { return file->Read(name); });
    }
    return request;
}

const std::vector<std::string>& AssetBundle::AssetNames() const {
    return m_File->Names();
}

base::Bytes AssetBundle::ReadBytes(const std::string& name) const {
    return m_File->Read(name);
}

}  // namespace adit::engine
