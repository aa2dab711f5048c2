#include "kits/analytics/qmd_sdk.h"

#include "core/singleton_component.h"
#include "engine/time.h"
#include "kits/analytics/sdk_logger.h"

namespace adit::kits {
namespace {

struct Shared {
    bool isInit = false;
    std::mutex lock;
    std::vector<base::Callback<void(const std::string&)>> actionlist;
};

}  // namespace

engine::Handle<QMDSdk> QMDSdk::getInstance() {
    engine::Handle<QMDSdk>& instance = core::InstanceSlot<QMDSdk>();
    if (instance) return instance;

    engine::Handle<engine::SceneObject> object = engine::SceneObject::Find(BISdk::kSceneObjectName);
    if (!object) {
        object = engine::SceneObject::Create(std::string(BISdk::kSceneObjectName));
        object->KeepAcrossScenes();
        object->AddComponent<QMDSdk>();
    }
    return instance = object->GetComponent<QMDSdk>();
}

void QMDSdk::init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) {
    getInstance();
    BISdk::Init(appId, appKey, signWay, isDebug);
    base::Static<Shared>().isInit = true;
}

void QMDSdk::initAndroid(const std::string& appId, const std::string& appKey, const std::string& signWay,
                         bool isDebug) {
    SDKLogger::Log("initAndroid.");
    init(appId, appKey, signWay, isDebug);
}

void QMDSdk::initIos(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug) {
    init(appId, appKey, signWay, isDebug);
}

bool QMDSdk::checkAvailable() {
    const bool isInit = base::Static<Shared>().isInit;
    if (!isInit) SDKLogger::Log(errorMsgNotInit);
    return isInit;
}

void QMDSdk::AddAction(base::Callback<void(const std::string&)> action) {
    Shared& shared = base::Static<Shared>();
    const std::lock_guard lock(shared.lock);
    shared.actionlist.push_back(std::move(action));
}

void QMDSdk::setOnAttributeListener(std::shared_ptr<QmOnattributeChangedListener> listener) {
    BISdk::SetOnAttributeListener([listener = std::move(listener)](const std::string& json) {
        if (listener) listener->onAttributionChanged(json);
    });
}

void QMDSdk::OnFrame() {
    Shared& shared = base::Static<Shared>();
    std::unique_lock lock(shared.lock);
    const auto actions = std::exchange(shared.actionlist, {});
    lock.unlock();

    for (const auto& action : actions) {
        try {
            action(fmt::format("{}", static_cast<float>(engine::Time::Now())));
        } catch (const std::exception& failure) {
            SDKLogger::LogError({"action list in update: ", failure.what()});
        }
    }
}

}  // namespace adit::kits
