/*
 * Hands out copies of templates by asset name and takes them back. InstantiatePool enters a pool
 * at once and fills it when the asset terminal delivers the template, while Request makes a
 * missing pool synchronously. Request records each copy's instance id with its template's name,
 * and Return uses that record to find the pool again. Clear ends all this for good by turning
 * m_Valid off, which the operations check first. Hooks of the copies can call back into the
 * manager, so entries are moved out of the maps before objects are destroyed.
 */
#include "game/pools/scene_object_pool_manager.h"

#include <algorithm>

#include "base/log.h"
#include "base/lookup.h"
#include "core/singleton_component.h"

namespace adit::game {

using base::Log;
using engine::Handle;
using engine::SceneObject;

SceneObjectPoolManager& SceneObjectPoolManager::Instance() {
    // Relies on OnCreate to fill the slot while the component is added, since the next line
    // dereferences it.
    if (!m_Instance()) SceneObject::Create("SceneObjectPoolManager")->AddComponent<SceneObjectPoolManager>();
    return *m_Instance();
}

Handle<SceneObjectPoolManager>& SceneObjectPoolManager::m_Instance() {
    return core::InstanceSlot<SceneObjectPoolManager>();
}

void SceneObjectPoolManager::Destroy() {
    // The slot is emptied first, so a call to Instance during the teardown does not get the
    // manager that is going away.
    const Handle<SceneObjectPoolManager> manager = std::exchange(m_Instance(), nullptr);
    if (!manager) return;
    engine::Destroy(manager);
    manager->Clear();
}

void SceneObjectPoolManager::OnCreate() {
    // The message says that only one instance is allowed. The first manager keeps the slot.
    if (m_Instance()) throw base::Error("< SceneObjectPoolManager > 只允许实例化一个.");
    m_Instance() = *this;
    DefaultRoot = GetTransform();
}

void SceneObjectPoolManager::InstantiatePool(const std::string& templatePath, int count, int size,
                                             const Handle<engine::Transform>& root) {
    if (Refuses("")) return;
    if (base::ValueOrEmpty(m_TemplatePathToPoolInstanceDict, templatePath))
        return Log::Error("[对象池异常] 无法创建 --> < {}:Pool > 已存在 (the pool cannot be made: it exists already)",
                          templatePath);
    // Checked before the pool is entered, so the error leaves no entry behind.
    if (count > kMaxFill) throw base::Error("a pool starts with at most {} copies, not {}", kMaxFill, count);

    // Entered before the load starts, so that meanwhile a second call is refused and Request finds
    // a pool that is not ready instead of making another.
    const auto pool = m_TemplatePathToPoolInstanceDict[templatePath] =
        std::make_shared<Pool>(size, root ? root : DefaultRoot);
    // Holds the pool weakly: if it was destroyed during the load, nothing is made. Once locked, it
    // lasts through Push even if a copy's hook destroys the pool.
    const auto fill = [waiting = std::weak_ptr(pool), count](const assets::AssetHandlePtr& loaded) {
        const std::shared_ptr<Pool> alive = waiting.lock();
        if (!alive) return;
        alive->load = nullptr;
        alive->SetTemplate(loaded->GetAsset<SceneObject>());
        alive->Push(count);
    };
    const assets::AssetHandlePtr load = m_Terminal.RequestAssetAsync(templatePath, "", fill);
    // The request may be answered within the call, and then fill has already run. Storing it just
    // while it waits keeps a finished request from counting as loading.
    if (load->KeepWaiting()) pool->load = load;
}

void SceneObjectPoolManager::DestroyPool(const std::string& templatePath) {
    if (Refuses("无法释放 --> ")) return;
    // The records of copies on loan stay, so Return still recognises them and destroys them when
    // it finds no pool.
    if (const auto entry = m_TemplatePathToPoolInstanceDict.extract(templatePath))
        Dispose(templatePath, *entry.mapped());
}

Handle<SceneObject> SceneObjectPoolManager::Request(const std::string& templatePath) {
    if (Refuses("无法获取 --> ")) return nullptr;

    std::shared_ptr<Pool> pool = base::ValueOrEmpty(m_TemplatePathToPoolInstanceDict, templatePath);
    if (!pool) {
        Log::Error(
            "[对象池异常] 无法获取 --> < {}:Pool > 对象池不存在, 尝试同步创建 (there is no such pool; it is made now)",
            templatePath);
        // Size 0 lets this pool grow on demand.
        pool = std::make_shared<Pool>(0, DefaultRoot);
        pool->SetTemplate(m_Terminal.RequestAssetSync(templatePath));
        m_TemplatePathToPoolInstanceDict[templatePath] = pool;
        pool->Push(1);
    }
    // Besides a pool that is still loading, this catches one whose template is missing or that a
    // hook has just cleared.
    if (!pool->Ready()) {
        Log::Error("[对象池异常] 无法获取 --> < {}:Pool > 对象池不可用 (nothing can be taken: the pool is not ready)",
                   templatePath);
        return nullptr;
    }

    Handle<SceneObject> copy = pool->Pop();
    // An id that is already recorded means the object is still on loan. The insertion then fails,
    // and the earlier record stays as it was.
    if (copy && !m_SceneObjectToTemplatePathDict.emplace(copy->InstanceId(), templatePath).second) {
        Log::Error("[对象池异常] 无法获取 --> < {} | {} > 错误的引用状态 (the object is out of the pool already)",
                   templatePath, copy->InstanceId());
        return nullptr;
    }
    return copy;
}

void SceneObjectPoolManager::Return(const Handle<SceneObject>& object, bool release) {
    if (Refuses("无法归还 --> ") || !object) return;

    const int32_t id = object->InstanceId();
    if (!m_SceneObjectToTemplatePathDict.contains(id)) {
        Log::Error("[对象池异常] 无法归还 < {} > 非对象池管理的对象, 将被[{}] (it is no pool's object, and is {})", id,
                   release ? "释放" : "忽略", release ? "destroyed" : "left alone");
        if (release) engine::Destroy(object);
        return;
    }

    // A copy, because the record is erased below while the name is still needed.
    const std::string templatePath = m_SceneObjectToTemplatePathDict.at(id);
    const std::shared_ptr<Pool> pool = base::ValueOrEmpty(m_TemplatePathToPoolInstanceDict, templatePath);
    // Refused before the record is erased, so the object can be given back later. This happens
    // when a pool was destroyed and made again, and its template is still loading.
    if (pool && !pool->Ready())
        return Log::Error(
            "[对象池异常] 无法归还 --> < {}:Pool > 对象池不可用 (it cannot be given back: the pool is not ready)",
            templatePath);

    // Has to go before Push: once the object is stacked, a hook could request it again, and
    // Request needs its id to be free.
    m_SceneObjectToTemplatePathDict.erase(id);
    if (pool) return pool->Push(object);
    Log::Error(
        "[对象池异常] 无法归还 --> < {}:Pool > 对象池已不存在, < {} >将被直接释放 (the pool is gone, and the object is "
        "destroyed)",
        templatePath, id);
    engine::Destroy(object);
}

void SceneObjectPoolManager::Clear() {
    // Comes first, so that hooks calling the manager during the destruction are refused.
    m_Valid = false;
    m_SceneObjectToTemplatePathDict.clear();
    for (const auto& [templatePath, pool] : std::exchange(m_TemplatePathToPoolInstanceDict, {}))
        Dispose(templatePath, *pool);
}

// Pools made by Request do not count here, as their template is fetched without a stored request.
bool SceneObjectPoolManager::Loading() const {
    // A recovery pass disposes a request without answering it.
    return std::any_of(m_TemplatePathToPoolInstanceDict.begin(), m_TemplatePathToPoolInstanceDict.end(),
                       [](const auto& entry) { return entry.second->load && !entry.second->load->IsDisposed(); });
}

bool SceneObjectPoolManager::Refuses(std::string_view what) const {
    if (!m_Valid) Log::Error("[对象池异常] {}对象池已释放 (the pools have been released)", what);
    return !m_Valid;
}

void SceneObjectPoolManager::Dispose(const std::string& templatePath, Pool& pool) {
    // The copies go before the asset they were made from is released. After OnDestroy has closed
    // the terminal, the release is left out.
    pool.Clear();
    if (m_Terminal.Active()) m_Terminal.ReleaseAsset(templatePath);
}

}  // namespace adit::game
