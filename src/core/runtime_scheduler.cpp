#include "core/runtime_scheduler.h"

#include "core/scheduler_manager.h"
#include "core/url_config_base.h"
#include "engine/application.h"

namespace adit::core {
namespace {

std::string CacheIn(const std::filesystem::path& folder) {
    return base::ReplaceAll((folder / "cache").string(), "\\", "/");
}

}  // namespace

void RuntimeScheduler::OnSchedulerRegister() {
    SchedulerManager::Register(AddTo<RuntimeSchedulerAndroid>, 0);
}

std::string RuntimeScheduler::UpdateServerUrl() const {
    return UrlConfigBase::GetInstance().GetSelectServerResUrl();
}

engine::Routine RuntimeSchedulerAndroid::Launching() {
    const engine::Application& application = engine::Application::Instance();
    BuiltInCacheDirectory = CacheIn(application.StreamingAssetsPath());
    PersistentCacheDirectory = CacheIn(application.PersistentDataPath());
    TemporaryDirectory = CacheIn(application.TemporaryCachePath());
    UpdatePlatformRelativeUrl = "Android";
    co_return;
}

}  // namespace adit::core
