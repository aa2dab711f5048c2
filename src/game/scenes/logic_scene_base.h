#pragma once

#include <string>

#include "base/callback.h"

namespace adit::engine {
class Scene;
}

namespace adit::game {

/// A scene as the game's rules know it: a config id and a name. It loads the scene, and tells the scripts about it.
class LogicSceneBase {
public:
    virtual ~LogicSceneBase() = default;

    void InitSceneInfo(int configId, std::string name);
    int GetSceneConfigId() const { return m_ConfigId; }
    const std::string& GetSceneName() const { return m_SceneName; }

    bool IsInit() const { return isInit; }

    /// That of the scene that was active at OnInit().
    int BuildIndex() const { return m_buildIndex; }

    /// Calls `Game.OnLevelLoaded`.
    virtual void OnInit();
    virtual void OnRelease();

    /// Loads the scene. Without a name it logs an error.
    virtual void Active();
    virtual void Deactive();

    virtual void Tick() {}
    virtual void OnLevelLoadEnd(int /*level*/) { OnInit(); }
    virtual void LoadSceneFinish() {}

    /// Loads the bundle "bundles/" + name at once. The scene replaces the loaded ones in the next frame.
    static void LoadScene(const std::string& name);

    /// Calls `Game.BeforeLevelUnloaded`.
    void BeforeLevelUnloaded() const;

    // These two are crossed, and the scripts count on it: the first calls `Game.OnLevelWillUnload`, the second
    // `Game.OnLevelWasUnloaded`.
    void OnLevelUnloaded(int level) const;
    void OnLevelBeforeUnload(int level) const;

    /// Nothing sets or calls it.
    base::Callback<void(engine::Scene&)> sceneBeforeUnload;

private:
    /// Its place in CASceneManager's table. Nothing sets it.
    int m_nSceneId = -1;
    int m_buildIndex = -1;
    bool isInit = false;
    int m_ConfigId = -1;
    std::string m_SceneName;
};

}  // namespace adit::game
