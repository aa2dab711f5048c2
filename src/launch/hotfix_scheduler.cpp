#include "launch/hotfix_scheduler.h"

#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "assets/update/bundle_cache.h"
#include "assets/utilities.h"
#include "base/log.h"
#include "core/build_switches.h"
#include "core/global_variable.h"
#include "core/runtime_scheduler.h"
#include "core/scheduler_manager.h"
#include "engine/web_request.h"
#include "platform/platform_facade.h"
#include "script/cross_share_wait_notifier.h"
#include "script/lua_scheduler.h"

namespace adit::launch {
namespace {

using assets::AssetVersion;
using base::Log;
using core::GlobalVariable;
using engine::Routine;
using engine::WebRequest;
using script::Question;

// Both are held in memory, and a server may send a body without an end.
constexpr uint64_t kMaxVersionSize = 64 << 10;
constexpr uint64_t kMaxManifestSize = 32 << 20;

WebRequest Fetch(std::string url, uint64_t maxSize) {
    return WebRequest::Send(
        {.url = std::move(url), .stallLimit = HotfixScheduler::WEB_REQUEST_TIMEOUT, .maxBodySize = maxSize});
}

bool IsUpdateForced(const AssetVersion& installed, const AssetVersion& latest) {
    return std::pair(installed.MajorVersionNumber, installed.MediumVersionNumber) <
           std::pair(latest.MajorVersionNumber, latest.MediumVersionNumber);
}

}  // namespace

void HotfixScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<>, 500);
}

void HotfixScheduler::LaunchBegin() {
    InLauncher = true;
    Hotfixed = false;
    m_LocalFailure.reset();
    m_KeepInstalled = false;
    m_Downloaded = false;
    m_InstallPending = false;
}

Routine HotfixScheduler::Recovery() {
    co_await engine::NextFrame();
}

Routine HotfixScheduler::Launching() {
    if (!core::BuildSwitches::Instance().Hotfix()) co_return;
    m_Mending = assets::AssetScheduler::Instance().InstalledDamaged;
    co_await Check();
    // Once the check has ended, and not with each download phase: scripts that end it by keeping what is installed
    // would be asked all over again in a further pass.
    if (m_Downloaded && !m_KeepInstalled) assets::AssetScheduler::Instance().AssetsDirty = true;
}

Routine HotfixScheduler::Check() {
    for (;;) {
        Report("StartStep_RequestLatestVersion");
        co_await RequestLatestVersion();

        const AssetVersion installed = assets::AssetScheduler::Instance().GetInstantVersion();
        // The version that is installed and not whole is fetched again as any other.
        const bool mend =
            m_Mending && m_LatestVersion.Valid && installed.VersionNumber == m_LatestVersion.VersionNumber;
        if (IsUpdateForced(installed, m_LatestVersion)) {
            Report("StartStep_ForceUpdate");
            const Question notice(GlobalVariable::Event_Hotfix_Message, "ForceUpdate");
            co_await notice;
        } else if (installed.VersionNumber >= m_LatestVersion.VersionNumber && !mend) {
            if (m_LatestVersion.Valid) m_Pause.Succeeded();
            Report("StartStep_NoUpdate");
            co_return;
        }

        m_Installed = false;
        co_await RequestHotfixManifest();
        co_await Hotfixing();
        if (m_KeepInstalled || std::exchange(m_InstallPending, false)) co_return;
        // A content server that a million phones ask again at once, for what failed a moment ago, is under attack.
        if (!m_Installed) m_Pause.Failed();
    }
}

Routine HotfixScheduler::RequestLatestVersion() {
    ShowStep("Common_CheckResource", 0.01f);
    for (bool again = true; again;) {
        const Routine paused = m_Pause.Wait("HotfixScheduler");
        co_await paused;
        m_LatestVersion = AssetVersion::INVALID();
        const WebRequest request = Fetch(UrlOf("version"), kMaxVersionSize);
        Log::Info("HotfixScheduler.RequestLatestVersion 开始请求版本号 (asking for the latest version)\n{0}",
                  request.Url());
        co_await request;
        Log::Info("HotfixScheduler.RequestLatestVersion 请求版本号结束[{0}] (the version request ended)\n{1}",
                  ToString(request.Result()), request.Url());

        if (request.Succeeded()) {
            Log::Info("HotfixScheduler.RequestLatestVersion 解析版本号[{}] (reading the version)", request.Body());
            m_LatestVersion = AssetVersion(request.Body());
            if (m_LatestVersion.Valid) break;

            m_Pause.Failed();
            Log::Error("无效的版本号{} (the version is not valid)", request.Body());
            Log::Info(
                "HotfixScheduler.RequestLatestVersion 弹出解析失败提示 (asking the scripts about the unreadable "
                "version)");
            const Question question(GlobalVariable::Event_Hotfix_Message, "RequestLatestVersion", "无效的版本号");
            co_await question;
            Log::Info(
                "HotfixScheduler.RequestLatestVersion 确认解析失败 (the scripts answered about the unreadable "
                "version)");
            again = question.Agreed("retry");
        } else {
            m_Pause.Failed();
            Log::Error("{}\n{}", request.Url(), request.Error());
            Log::Info(
                "HotfixScheduler.RequestLatestVersion 弹出请求失败提示 (asking the scripts about the failed request)");
            const Question question(GlobalVariable::Event_Hotfix_Message, "RequestLatestVersion", request.Error());
            co_await question;
            Log::Info(
                "HotfixScheduler.RequestLatestVersion 确认请求失败 (the scripts answered about the failed request)");
            again = question.Agreed("retry");
        }
    }
    ShowProgress(0.1f);
}

Routine HotfixScheduler::RequestHotfixManifest() {
    Report("StartStep_RequestHotfixManifest");
    ShowStep("Common_DownloadVersionFile", 0.2f);
    const std::string url = UrlOf("cache/" + assets::Utilities::ManifestFileName(m_LatestVersion.Value));
    for (;;) {
        const WebRequest request = Fetch(url, kMaxManifestSize);
        co_await request;
        if (request.Succeeded() && AcceptManifest(request.Body())) break;

        m_Pause.Failed();
        const Question question(GlobalVariable::Event_Hotfix_Message, "RequestHotfixManifest", request.Error());
        co_await question;
        if (!question.Agreed("retry")) co_return;
        const Routine paused = m_Pause.Wait("HotfixScheduler");
        co_await paused;
    }
    ShowProgress(0.3f);
}

bool HotfixScheduler::AcceptManifest(std::string_view json) {
    m_CacheManifest = nullptr;
    const bool accepted = base::Guarded([&] {
        auto manifest = std::make_shared<assets::AssetCacheManifest>(assets::AssetCacheManifest::Deserialize(json));

        // Once saved, a manifest that the database refuses would disable every later launch.
        assets::AssetManifestDatabase().Refresh(*manifest);
        // And one whose files cannot all be in the cache would never be installed.
        assets::CheckPathsFit(*manifest, core::RuntimeScheduler::Instance().PersistentCacheDirectory);

        // One that is behind would be installed again and again, and never end the check.
        if (manifest->Version.VersionNumber < m_LatestVersion.VersionNumber)
            throw base::Error("the manifest of version {} says {}", m_LatestVersion.Value, manifest->Version.Value);
        m_CacheManifest = std::move(manifest);
    });
    if (!accepted) Log::Error("AssetCacheManifest 解析失败 (the update's manifest cannot be read)");
    return accepted;
}

std::string HotfixScheduler::UrlOf(std::string_view relative) {
    const core::RuntimeScheduler& runtime = core::RuntimeScheduler::Instance();
    return assets::Utilities::CombineUri(runtime.UpdateServerUrl(),
                                         fmt::format("{}/{}", runtime.UpdatePlatformRelativeUrl, relative));
}

void HotfixScheduler::Report(const std::string& event, const std::map<std::string, std::string>& parameters) {
    platform::PlatformFacade::Instance().logCustomEventBq(event, event, parameters);
}

void HotfixScheduler::ShowStep(std::string_view tipId, float progress) {
    ShowTip(assets::ConfigScheduler::Instance().GetLanguage(tipId));
    ShowProgress(progress);
}

void HotfixScheduler::ShowTip(const std::string& tip) {
    script::LuaScheduler::Instance().SendEvent(GlobalVariable::Instance().Event_LoadingUITip, tip);
}

void HotfixScheduler::ShowProgress(float progress) {
    script::LuaScheduler::Instance().SendEvent(GlobalVariable::Instance().Event_LoadingProgressbar, progress);
}

}  // namespace adit::launch
