#pragma once

#include "core/base.h"

namespace adit::game {

/// A named stack of inactive copies of one template. They come out active.
class SceneObjectPool {
public:
    /// `maxSize` is only kept.
    SceneObjectPool(std::string poolName, engine::Handle<engine::SceneObject> original, int initCount, int maxSize,
                    engine::Handle<engine::Transform> root);

    int MaxSize() const { return m_MaxSize; }

    /// Empty when the pool is, which is logged.
    engine::Handle<engine::SceneObject> NextAvailableObject();

    /// Makes a copy when the pool is empty.
    engine::Handle<engine::SceneObject> NextAvailableObjectForce();

    /// An object that is meant for another pool is refused.
    void ReturnObjectToPool(std::string_view poolName, const engine::Handle<engine::SceneObject>& copy);

    /// Adds as many copies as `count` exceeds the initial count.
    void RequectObjectToPool(int count);

    /// Destroys the available copies. The initial count is 0 from then on.
    void Clear();

private:
    bool HasAvailable();
    void AddObjectToPool(const engine::Handle<engine::SceneObject>& copy);
    void AddCopies(int64_t count);

    std::string m_PoolName;
    engine::Handle<engine::SceneObject> m_Template;
    int m_PoolSize;
    int m_MaxSize;
    engine::Handle<engine::Transform> m_PoolRoot;
    std::vector<engine::Handle<engine::SceneObject>> m_Available;
};

/// Keeps such pools by name, below an object "ObjectPool". The scripts' pools are SceneObjectPoolManager's instead.
class ObjectPoolManager final : public core::Manager {
public:
    static constexpr std::string_view kName = "ObjectPoolManager";

    /// It takes the place of a pool of that name.
    std::shared_ptr<SceneObjectPool> CreatePool(const std::string& poolName, int initCount, int maxSize,
                                                engine::Handle<engine::SceneObject> original);

    /// Null when there is none, which is logged.
    std::shared_ptr<SceneObjectPool> GetPool(const std::string& poolName) const;

    /// Empty when the pool is unknown or empty.
    engine::Handle<engine::SceneObject> Get(const std::string& poolName) const;
    void Release(const std::string& poolName, const engine::Handle<engine::SceneObject>& copy) const;

private:
    engine::Handle<engine::Transform> m_PoolRoot;
    base::TextMap<std::shared_ptr<SceneObjectPool>> m_Pools;
};

}  // namespace adit::game
