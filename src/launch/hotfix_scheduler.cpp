#include "launch/hotfix_scheduler.h"

#include "assets/asset_scheduler.h"
#include "assets/config/config_scheduler.h"
#include "assets/update/bundle_install.h"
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

// A line that drips would hold the loading screen for ever, however small the text.
WebRequest Fetch(std::string url, uint64_t maxSize) {
    return WebRequest::Send({.url = std::move(url),
                             .timeLimit = HotfixScheduler::WEB_REQUEST_TIMEOUT,
                             .stallLimit = HotfixScheduler::WEB_REQUEST_TIMEOUT,
                             .maxBodySize = maxSize});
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

        assets::AssetScheduler& service = assets::AssetScheduler::Instance();
        if (service.SetAside && service.SetAside->version == m_LatestVersion.Value) {
            Log::Info("HotfixScheduler: version {} could not boot, and is not fetched again", m_LatestVersion.Value);
            m_Pause.Succeeded();
            Report("StartStep_NoUpdate");
            co_return;
        }
        engine::Task<AssetVersion> reading = service.GetInstantVersion();
        co_await reading;
        const AssetVersion installed = reading.Take();
        // The version that is installed and not whole is fetched again as any other. So is the server's, when it has
        // gone back to a lower one, for what plays then is the package's own until something is fetched.
        const bool mend =
            m_Mending && m_LatestVersion.Valid && installed.VersionNumber >= m_LatestVersion.VersionNumber;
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
        if (m_KeepInstalled) co_return;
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
            // As its numbers are, since a file that ends in a line end is a valid version all the same, and names
            // its manifest.
            m_LatestVersion = AssetVersion(std::string(base::Trim(request.Body())));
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
        const std::optional<std::string> refused =
            request.Succeeded() ? RefuseManifest(request.Body()) : std::optional(request.Error());
        if (!refused) break;

        m_Pause.Failed();
        const Question question(GlobalVariable::Event_Hotfix_Message, "RequestHotfixManifest", *refused);
        co_await question;
        // As after a failed version request: the player goes on with what is installed, and is not held out.
        if (!question.Agreed("retry")) {
            m_KeepInstalled = true;
            co_return;
        }
        const Routine paused = m_Pause.Wait("HotfixScheduler");
        co_await paused;
    }
    ShowProgress(0.3f);
}

std::optional<std::string> HotfixScheduler::RefuseManifest(std::string_view json) {
    m_CacheManifest = nullptr;
    try {
        auto manifest = std::make_shared<assets::AssetCacheManifest>(assets::AssetCacheManifest::Deserialize(json));

        // One of another version would be installed as what it is not, and one that is behind again and again.
        if (manifest->Version.Value != m_LatestVersion.Value)
            throw base::Error("the manifest of version {} says that it is version {}", m_LatestVersion.Value,
                              manifest->Version.Value);

        for (const assets::BundleManifest& bundle : manifest->BundleManifests) {
            // Its download would have no limit, and its consent would leave it out.
            if (bundle.Length <= 0)
                throw base::Error("the bundle {} has the length {}, where a bundle has at least one byte", bundle.Name,
                                  bundle.Length);
        }
        // Once saved, a manifest that the database refuses would disable every later launch.
        assets::AssetManifestDatabase database;
        database.Refresh(*manifest);
        // And one whose files cannot all be in the cache would never be installed.
        assets::CheckPathsFit(*manifest, core::RuntimeScheduler::Instance().PersistentCacheDirectory);
        // One whose scripts cannot load would stop the launch.
        if (core::BuildSwitches::Instance().LuaBundle()) {
            if (const std::optional<std::string> unloadable = database.WhyUnloadable(script::LuaManager::kCodeBundle))
                throw base::Error("the scripts of version {} cannot load: {}", manifest->Version.Value, *unloadable);
        }
        m_CacheManifest = std::move(manifest);
        return std::nullopt;
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        Log::Error("AssetCacheManifest 解析失败 (the update's manifest cannot be read)");
        return failure.what();
    }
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
