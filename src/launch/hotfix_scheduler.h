#pragma once

#include <map>

#include "assets/update/difference_scan.h"
#include "core/scheduler.h"

namespace adit::launch {

/// The launch member that keeps the content current: it compares the installed version with the content server's,
/// downloads what differs and has the launch run again. No failure stops the launch; each becomes a question to the
/// scripts.
class HotfixScheduler : public core::Scheduler<HotfixScheduler> {
public:
    static constexpr int32_t WEB_REQUEST_TIMEOUT = 30;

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
    engine::Routine RequestLatestVersion();
    engine::Routine RequestHotfixManifest();
    bool AcceptManifest(std::string_view json);

    // The download, in hotfix_scheduler_download.cpp.
    engine::Routine Hotfixing();
    static assets::DifferenceScan ScanDifference(assets::ManifestPtr target);
    void BeginCounting(const Bundles& bundles);
    engine::Routine Download(Bundles bundles);
    void ReportDownloadBegin() const;
    void ShowDownload() const;
    engine::Routine SaveManifest(assets::ManifestPtr manifest);
    void EndHotfixing(int64_t startTime);

    assets::AssetVersion m_LatestVersion = assets::AssetVersion::INVALID();
    assets::ManifestPtr m_CacheManifest;
};

}  // namespace adit::launch
