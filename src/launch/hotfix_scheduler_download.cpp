#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "assets/update/bundle_download.h"
#include "assets/update/bundle_install.h"
#include "base/log.h"
#include "core/global_variable.h"
#include "core/runtime_scheduler.h"
#include "device/system_info.h"
#include "engine/time.h"
#include "launch/hotfix_scheduler.h"
#include "script/cross_share_wait_notifier.h"

namespace adit::launch {
namespace {

using assets::AssetScheduler;
using assets::ManifestPtr;
using base::Log;
using core::GlobalVariable;
using engine::Routine;
using script::Question;

/// How many files are hashed, or downloaded, at a time.
size_t Parallelism() {
    return static_cast<size_t>(std::max(device::SystemInfo::Instance().ProcessorCount() - 2, 1));
}

int64_t UnixSeconds() {
    return engine::Time::GetClock().UtcNow().UnixMilliseconds() / 1000;
}

assets::BundleCache Cache() {
    const core::RuntimeScheduler& runtime = core::RuntimeScheduler::Instance();
    return {runtime.PersistentCacheDirectory, runtime.TemporaryDirectory};
}

struct Commit {
    /// The files change at the start of the next launch pass, when nothing is loaded.
    bool begun = false;

    /// A bundle that came, with the right hash, does not serve, and so nothing was installed: a failed download.
    bool refused = false;

    /// Why the manifest was not saved.
    std::optional<std::string> failure;
};

// Shared, since a retry commits the same again, and a copy of many records is as large as the manifest.
engine::Task<Commit> StartCommit(ManifestPtr manifest,
                                 std::shared_ptr<const std::vector<assets::BundleManifest>> collected,
                                 ManifestPtr builtIn) {
    return engine::Workers::Instance().Run([cache = Cache(), manifest, collected, builtIn] {
        Commit commit;
        // A publishing fault can give a file that has its record's hash and still does not open.
        for (const assets::BundleManifest& bundle : *collected) {
            if (const std::optional<std::string> unusable = cache.RemoveIfUnusable(bundle)) {
                base::Log::Error("cannot install {}: {}; it is removed, and downloaded again", bundle.Path, *unusable);
                commit.refused = true;
            }
        }
        if (commit.refused) return commit;
        try {
            // Without a built-in manifest no bundle is served from the package, so none is hidden.
            commit.begun = assets::BundleInstall(cache).Commit(*manifest, *collected,
                                                               builtIn ? *builtIn : assets::AssetCacheManifest());
        } catch (const std::exception& failure) {
            base::Log::Exception(failure);
            commit.failure = failure.what();
        }
        return commit;
    });
}

bool HaveSameRecords(const assets::AssetCacheManifest& left, const assets::AssetCacheManifest& right) {
    return left.BundleManifests == right.BundleManifests && left.AddressableManifests == right.AddressableManifests;
}

}  // namespace

Routine HotfixScheduler::Hotfixing() {
    // The version that this pass has installed comes into place only with the next one, which then checks again. A
    // list that cannot be told from nothing may be a begun install too.
    engine::Task<bool> pending = engine::Workers::Instance().Run([cache = Cache()] {
        try {
            return assets::BundleInstall(cache).IsBegun();
        } catch (const std::exception& failure) {
            Log::Error("{}", failure.what());
            return true;
        }
    });
    co_await pending;
    if (pending.Take()) {
        m_InstallPending = true;
        co_return Log::Info("HotfixScheduler: the update is installed once the launch runs again");
    }
    const int64_t startTime = UnixSeconds();
    Report("StartStep_HotfixingBegin");
    ShowStep("Common_CheckResource", percent);
    if (!m_CacheManifest) {
        Log::Error("更新清单异常 (there is no update manifest)");
        co_return EndHotfixing(startTime);
    }

    const ManifestPtr target = m_CacheManifest;
    {
        // The temporary folder is the host's own: what is not part of this download is in its way.
        engine::Task<bool> pruned = engine::Workers::Instance().Run(
            [cache = Cache(), target, builtIn = AssetScheduler::Instance().BuildInManifest] {
                return base::Guarded([&] {
                    assets::BundleInstall(cache).Prune(
                        assets::BundleOrigins(*target, builtIn ? *builtIn : assets::AssetCacheManifest()).updated);
                });
            });
        co_await pruned;
        pruned.Take();
    }
    std::optional<Bundles> missing;
    Bundles collected;
    for (;;) {
        const assets::DifferenceScan scan = ScanDifference(target);
        co_await scan;
        missing = scan.Missing();
        // Those collected for a download that is still to come are found again once it is over.
        if (missing && missing->empty()) collected = scan.Collected();
        if (missing) break;

        const Question question(GlobalVariable::Event_Hotfix_Message, "RequestHotfixManifest", "扫描更新文件失败");
        co_await question;
        if (!question.Agreed("retry")) co_return EndHotfixing(startTime);
    }
    if (missing->empty()) {
        co_await CommitInstall(target, std::move(collected));
        co_return EndHotfixing(startTime);
    }

    BeginCounting(*missing);
    {
        const Question consent(GlobalVariable::Event_Hotfix_Message, "Hotfixing",
                               fmt::format("需要下载{0}", HotfixAssetTotalSize));
        co_await consent;
        if (!consent.Agreed("sure")) {
            // Nothing came, so the launch need not run again for it.
            Hotfixed = false;
            co_return EndHotfixing(startTime);
        }
    }
    {
        // Its records are let go before the files are scanned again and committed.
        const Routine download = Download(std::move(*missing));
        co_await download;
    }
    if (m_LocalFailure) {
        const Routine asked = AskToRetry(*std::exchange(m_LocalFailure, std::nullopt));
        co_await asked;
        co_return EndHotfixing(startTime);
    }

    {
        const assets::DifferenceScan scan = ScanDifference(target);
        co_await scan;
        missing = scan.Missing();
        if (missing && missing->empty()) collected = scan.Collected();
    }
    if (!missing) {
        Log::Error("ScanDifference异常 (the scan of the files failed)");
        co_return EndHotfixing(startTime);
    }
    if (missing->empty()) co_await CommitInstall(target, std::move(collected));
    Report("StartStep_HotfixingDownloadEnd");
    EndHotfixing(startTime);
}

assets::DifferenceScan HotfixScheduler::ScanDifference(ManifestPtr target) {
    return {std::move(target), AssetScheduler::Instance().BuildInManifest, Cache(), Parallelism()};
}

void HotfixScheduler::BeginCounting(const Bundles& bundles) {
    Hotfixed = true;
    HotfixAssetSucessCount = 0;
    HotfixAssetSucessSize = 0;
    HotfixAssetTotalCount = static_cast<int32_t>(bundles.size());
    HotfixAssetTotalSize = 0;
    for (const assets::BundleManifest& bundle : bundles) HotfixAssetTotalSize += assets::DownloadSize(bundle);
}

Routine HotfixScheduler::Download(Bundles bundles) {
    ReportDownloadBegin();
    ShowTip(assets::ConfigScheduler::Instance().GetLanguage("Common_Downloading"));
    assets::BundleDownload download(bundles, {UrlOf("cache/"), Cache(), WEB_REQUEST_TIMEOUT, LEAST_DOWNLOAD_RATE},
                                    Parallelism());
    co_await engine::NextFrame();

    for (bool busy = true; busy;) {
        busy = download.Advance();
        const assets::BundleDownload::Progress progress = download.GetProgress();
        HotfixAssetSucessCount = progress.finishedCount;
        HotfixAssetSucessSize = progress.finishedSize;
        HotfixAssetTemporarySize = progress.inFlightSize;
        ShowDownload();
        co_await engine::NextFrame();
    }
    m_LocalFailure = download.LocalFailure();
}

void HotfixScheduler::ReportDownloadBegin() const {
    Report("StartStep_HotfixingDownloadBegin",
           {{"FileCount", std::to_string(HotfixAssetTotalCount)}, {"TotalSize", std::to_string(HotfixAssetTotalSize)}});
}

void HotfixScheduler::ShowDownload() const {
    const int64_t done = HotfixAssetSucessSize + HotfixAssetTemporarySize;
    const float share =
        HotfixAssetTotalSize > 0 ? static_cast<float>(done) / static_cast<float>(HotfixAssetTotalSize) : 1;
    ShowProgress(percent + (1 - percent) * share);
    ShowTip(assets::ConfigScheduler::Instance().GetLanguage("Common_Downloading") +
            fmt::format(" {0}/{1} | {2}/{3}", HotfixAssetSucessCount, HotfixAssetTotalCount, assets::SizeText(done),
                        assets::SizeText(HotfixAssetTotalSize)));
}

Routine HotfixScheduler::CommitInstall(ManifestPtr manifest, Bundles collected) {
    const auto shared = std::make_shared<const Bundles>(std::move(collected));
    for (;;) {
        engine::Task<Commit> task = StartCommit(manifest, shared, AssetScheduler::Instance().BuildInManifest);
        co_await task;
        const Commit commit = task.Take();

        // Even with nothing downloaded, what this run has loaded may no longer be what is installed.
        if (commit.refused) co_return;
        AssetScheduler& service = AssetScheduler::Instance();
        const bool changed = !service.CurrentManifest || !HaveSameRecords(*manifest, *service.CurrentManifest);
        if (commit.begun || (!commit.failure && changed)) service.AssetsDirty = true;
        if (!commit.failure) {
            m_Installed = true;
            m_Mending = false;
            m_Pause.Succeeded();
            co_return;
        }

        // A full disk is not emptied by trying again at once, and each try reads every collected bundle again.
        m_Pause.Failed();
        const Routine asked = AskToRetry(fmt::format("保存更新清单失败: {}", *commit.failure));
        co_await asked;
        if (m_KeepInstalled) co_return;
        const Routine paused = m_Pause.Wait("HotfixScheduler");
        co_await paused;
    }
}

// Only a folder that cannot be written, or a full disk, comes here: trying again at once could only fail again, so
// a "no" keeps what is installed.
Routine HotfixScheduler::AskToRetry(std::string failure) {
    const Question question(GlobalVariable::Event_Hotfix_Message, "RequestHotfixManifest", failure);
    co_await question;
    m_KeepInstalled = !question.Agreed("retry");
}

void HotfixScheduler::EndHotfixing(int64_t startTime) {
    if (std::exchange(Hotfixed, false)) m_Downloaded = true;
    // The wall clock may have been set back meanwhile.
    Report("StartStep_HotfixingEnd", {{"CostTime", std::to_string(std::max<int64_t>(UnixSeconds() - startTime, 0))}});
}

}  // namespace adit::launch
