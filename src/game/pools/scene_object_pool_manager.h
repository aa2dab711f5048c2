#pragma once

#include <map>

#include "assets/asset_terminal.h"
#include "game/pools/pool_instance.h"

namespace adit::game {

/// The scripts' pools of scene objects, one for each template's asset name. What it refuses it logs as an error.
class SceneObjectPoolManager final : public engine::Component {
public:
    static constexpr int kMaxFill = 10'000;

    /// Made on first use, on an object that goes with its scene.
    static SceneObjectPoolManager& Instance();

    /// Empty while there is none.
    static engine::Handle<SceneObjectPoolManager>& m_Instance();

    /// Clears the manager and destroys it, if there is one.
    static void Destroy();

    /// Loads the template in the background, and then makes `count` copies; more than kMaxFill is an error. With a
    /// `size` other than 0 the pool never grows beyond them.
    void InstantiatePool(const std::string& templatePath, int count = 1, int size = 0,
                         const engine::Handle<engine::Transform>& root = nullptr);

    /// The copies that are handed out are destroyed when they come back.
    void DestroyPool(const std::string& templatePath);

    /// A pool that does not exist is made at once. Empty when the pool is still loading, or is used up and may not
    /// grow.
    engine::Handle<engine::SceneObject> Request(const std::string& templatePath);

    /// With `release`, an object that no pool handed out is destroyed.
    void Return(const engine::Handle<engine::SceneObject>& object, bool release = true);

    /// Destroys every pool. From then on the manager refuses everything.
    void Clear();

    bool Valid() const { return m_Valid; }
    bool Loading() const;

    /// The parent of the copies of a pool without a root. At first the manager's own transform.
    engine::Handle<engine::Transform> DefaultRoot;

private:
    struct Pool : PoolInstance {
        using PoolInstance::PoolInstance;

        /// The template's request, until it is answered.
        assets::AssetHandlePtr load;
    };

    void OnCreate() override;
    void OnDestroy() override { m_Terminal.Close(); }

    /// Logs the refusal when the manager has been cleared.
    bool Refuses(std::string_view what) const;

    void Dispose(const std::string& templatePath, Pool& pool);

    assets::AssetTerminal m_Terminal;
    bool m_Valid = true;

    // Shared, because a copy's hook may destroy the pool that is making it.
    std::map<std::string, std::shared_ptr<Pool>> m_TemplatePathToPoolInstanceDict;

    /// The template of each copy that is handed out, by instance id.
    std::unordered_map<int32_t, std::string> m_SceneObjectToTemplatePathDict;
};

}  // namespace adit::game
