#pragma once

#include <map>

#include "assets/update/difference_scan.h"
#include "core/scheduler.h"
#include "launch/retry_pause.h"

namespace adit::launch {

/// The launch member that keeps the content current: it compares the installed version with the content server's,
/// downloads what differs and has the launch run again. No failure stops the launch; each becomes a question to the
/// scripts, or a try again after a pause that grows.
class HotfixScheduler : public core::Scheduler<HotfixScheduler> {
public:
    /// Seconds that the version and the manifest request may take in all; and those in which a bundle's download may
    /// receive less than LEAST_DOWNLOAD_RATE bytes a second before it fails. One that still receives goes on.
    static constexpr int32_t WEB_REQUEST_TIMEOUT = 30;
    static constexpr uint64_t LEAST_DOWNLOAD_RATE = 100;

    static void OnSchedulerRegister();

    void LaunchBegin() override;
    void LaunchEnd() override { InLauncher = false; }
    engine::Routine Recovery() override;
    engine::Routine Launching() override;

    bool InLauncher = false;

    /// There are bundles to fetch, and the download phase has not ended yet.
    bool Hotfixed = false;

    // The running download. A bundle that failed counts as finished; sizes are in bytes.
    int32_t HotfixAssetSucessCount = 0;
    int32_t HotfixAssetTotalCount = 0;
    int64_t HotfixAssetSucessSize = 0;
    int64_t HotfixAssetTemporarySize = 0;
    int64_t HotfixAssetTotalSize = 0;

private:
    using Bundles = std::vector<assets::BundleManifest>;

    /// Where the progress bar stands when the download phase begins.
    static constexpr float percent = 0.2f;

    static void Report(const std::string& event, const std::map<std::string, std::string>& parameters = {});
    static void ShowStep(std::string_view tipId, float progress);
    static void ShowTip(const std::string& tip);
    static void ShowProgress(float progress);

    /// An address below the platform's folder on the content server.
    static std::string UrlOf(std::string_view relative);

    // The check, in hotfix_scheduler.cpp.
    engine::Routine Check();
    engine::Routine RequestLatestVersion();
    engine::Routine RequestHotfixManifest();
    /// Why the manifest is refused; nothing when it is taken.
    std::optional<std::string> RefuseManifest(std::string_view json);

    // The download, in hotfix_scheduler_download.cpp.
    engine::Routine Hotfixing();
    static assets::DifferenceScan ScanDifference(assets::ManifestPtr target);
    void BeginCounting(const Bundles& bundles);
    engine::Routine Download(Bundles bundles);
    void ReportDownloadBegin() const;
    void ShowDownload() const;
    /// Installs the manifest with the bundles that have been collected for it.
    engine::Routine CommitInstall(assets::ManifestPtr manifest, Bundles collected);
    engine::Routine AskToRetry(std::string failure);
    void EndHotfixing(int64_t startTime);

    assets::AssetVersion m_LatestVersion = assets::AssetVersion::INVALID();
    assets::ManifestPtr m_CacheManifest;

    /// Between a failed request to the content server and the next, and before the next turn of a check that did not
    /// install the latest version. It lasts from one launch pass to the next.
    RetryPause m_Pause;

    /// The latest version is installed; the turn of the check that did it need not be paced.
    bool m_Installed = false;

    /// A download phase of this pass had bundles to fetch: the launch runs again once the check ends.
    bool m_Downloaded = false;

    /// What the running download could not write, and so no retry of its own would mend.
    std::optional<std::string> m_LocalFailure;

    /// The scripts declined to retry such a failure: the check ends, and the game goes on with what is installed,
    /// without another launch pass.
    bool m_KeepInstalled = false;

    /// A newer version came out while the one that this pass installed waits for the next pass: the check ends.
    bool m_InstallPending = false;

    /// The installed version has bundles that are damaged or missing, and the latest is to be installed even when it
    /// is that version; until it is.
    bool m_Mending = false;
};

}  // namespace adit::launch
