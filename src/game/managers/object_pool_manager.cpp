/*
 * Keeps named pools of scene objects that are copied from a template. A pool makes its first
 * copies when it is built, hands them out from the back of a vector, and takes them back
 * deactivated below a shared root. The manager finds pools by name and makes that root when it is
 * first needed. Copies in use are not tracked, so a caller has to give each one back under the
 * name of its pool.
 */
#include "game/managers/object_pool_manager.h"

#include "base/log.h"

namespace adit {

game::ObjectPoolManager& core::Base::ObjPoolManager() {
    return *facade().GetManager<game::ObjectPoolManager>(game::ObjectPoolManager::kName);
}

}  // namespace adit

namespace adit::game {

using base::Log;
using engine::Handle;
using engine::SceneObject;

SceneObjectPool::SceneObjectPool(std::string poolName, Handle<SceneObject> original, int initCount, int maxSize,
                                 Handle<engine::Transform> root)
    : m_PoolName(std::move(poolName)),
      m_Template(std::move(original)),
      m_PoolSize(initCount),
      m_MaxSize(maxSize),
      m_PoolRoot(std::move(root)) {
    // This runs in the body because it needs the template and the root already in place. A count
    // of zero or less makes no copies.
    AddCopies(initCount);
}

Handle<SceneObject> SceneObjectPool::NextAvailableObject() {
    if (!HasAvailable()) {
        Log::Warning("No object available & cannot grow pool: {}", m_PoolName);
        return nullptr;
    }
    Handle<SceneObject> copy = std::move(m_Available.back());
    m_Available.pop_back();
    copy->SetActive(true);
    return copy;
}

Handle<SceneObject> SceneObjectPool::NextAvailableObjectForce() {
    // The new copy lands on top of the stack, so the call below returns that very copy.
    if (!HasAvailable()) AddCopies(1);
    return NextAvailableObject();
}

void SceneObjectPool::ReturnObjectToPool(std::string_view poolName, const Handle<SceneObject>& copy) {
    if (poolName == m_PoolName)
        AddObjectToPool(copy);
    else
        Log::Error("Trying to add object to incorrect pool {} ", m_PoolName);
}

void SceneObjectPool::RequectObjectToPool(int count) {
    // The count is compared with the initial one, not with the copies at hand, and the initial
    // count stays as it is: starting from 5, a call with 8 adds 3 copies, and a second such call
    // adds 3 more. The subtraction is done in 64 bits so that it cannot overflow; a negative
    // result adds nothing.
    AddCopies(int64_t{count} - m_PoolSize);
}

// Copies that are handed out at this moment are untouched. The template is kept, so
// NextAvailableObjectForce still works afterwards.
void SceneObjectPool::Clear() {
    while (HasAvailable()) engine::Destroy(NextAvailableObject());
    m_PoolSize = 0;
}

// Drops handles that test empty from the top, so that after a true result the last handle can be
// used. Empty ones further down stay until they come to the top.
bool SceneObjectPool::HasAvailable() {
    while (!m_Available.empty() && !m_Available.back()) m_Available.pop_back();
    return !m_Available.empty();
}

void SceneObjectPool::AddObjectToPool(const Handle<SceneObject>& copy) {
    copy->SetActive(false);
    m_Available.push_back(copy);
    copy->GetTransform().SetParent(m_PoolRoot, false);
}

void SceneObjectPool::AddCopies(int64_t count) {
    for (int64_t made = 0; made < count; ++made) AddObjectToPool(m_Template->Instantiate());
}

std::shared_ptr<SceneObjectPool> ObjectPoolManager::CreatePool(const std::string& poolName, int initCount, int maxSize,
                                                               Handle<SceneObject> original) {
    if (!m_PoolRoot) {
        m_PoolRoot = SceneObject::Create("ObjectPool")->GetTransform();
        m_PoolRoot->SetParent(GetTransform(), false);
    }
    auto pool = std::make_shared<SceneObjectPool>(poolName, std::move(original), initCount, maxSize, m_PoolRoot);
    // For a new name, operator[] yields a null pointer and nothing is cleared. Otherwise the old
    // pool loses its idle copies, while anyone who still shares it holds a valid but emptied pool.
    if (const auto replaced = std::exchange(m_Pools[poolName], pool)) replaced->Clear();
    return pool;
}

std::shared_ptr<SceneObjectPool> ObjectPoolManager::GetPool(const std::string& poolName) const {
    const auto found = m_Pools.find(poolName);
    if (found != m_Pools.end()) return found->second;
    Log::Warning("Invalid pool name specified: {}", poolName);
    return nullptr;
}

Handle<SceneObject> ObjectPoolManager::Get(const std::string& poolName) const {
    const std::shared_ptr<SceneObjectPool> pool = GetPool(poolName);
    if (!pool) return nullptr;
    Handle<SceneObject> copy = pool->NextAvailableObject();
    if (!copy) Log::Warning("No object available in pool. Consider setting fixedSize to false.: {}", poolName);
    return copy;
}

// With an unknown name the copy stays active and where it is; GetPool logs the name.
void ObjectPoolManager::Release(const std::string& poolName, const Handle<SceneObject>& copy) const {
    if (const std::shared_ptr<SceneObjectPool> pool = GetPool(poolName)) pool->ReturnObjectToPool(poolName, copy);
}

}  // namespace adit::game
