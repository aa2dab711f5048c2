#pragma once

#include <deque>
#include <map>
#include <optional>

#include "assets/asset_terminal.h"
#include "core/scheduler.h"
#include "engine/scenes.h"

namespace adit::assets {

enum class LoadSceneAction { Load = 0, Unload = 1 };

struct LoadSceneTask {
    void OnInitialize() {}
    void OnDistribute() { *this = {}; }
    void OnRecycle() { SceneName.clear(); }

    std::string SceneName;
    LoadSceneAction LoadAction = LoadSceneAction::Load;
    engine::LoadSceneMode LoadMode = engine::LoadSceneMode::Single;
};

/// Holds the bundle of one loaded scene.
struct LoadSceneTerminal {
    void OnInitialize() {}
    void OnDistribute() { Terminal.Close(); }
    void OnRecycle();

    std::string SceneName;
    int32_t SceneHandle = 0;
    AssetTerminal Terminal;
};

/// The scene loading service. It carries out loads and unloads one at a time, in the order asked, and keeps the bundle
/// of a scene loaded for as long as the scene is. Every failure, a subscriber's too, is logged, and the work goes on.
class SceneScheduler : public core::Scheduler<SceneScheduler> {
public:
    struct SceneEvents {
        base::Event<const std::string&, engine::LoadSceneMode> SceneBeforeLoading;
        base::Event<const engine::ScenePtr&, engine::LoadSceneMode> SceneAfterLoaded;

        /// The flag is true for an unload that was asked for, false when a single-mode load replaces the scene.
        base::Event<const std::string&, bool> SceneBeforeUnloading;
        base::Event<const engine::ScenePtr&> SceneAfterUnloaded;

        /// Never raised.
        base::Event<const std::string&, bool> SceneStateChanged;
    };

    static void OnSchedulerRegister();
    static SceneEvents& Events();

    void LoadScene(std::string name, engine::LoadSceneMode mode);
    void UnloadScene(std::string name);

    engine::Routine Recovery() override;

protected:
    void OnCreate() override;

    /// The asset that must be loaded before the scene can be.
    virtual std::optional<std::string> GetSceneAssetPath(const LoadSceneTask& task) = 0;
    virtual engine::SceneOperation LoadSceneAsync(const LoadSceneTask& task) = 0;
    virtual void OnSceneLoaded(const engine::ScenePtr& scene, engine::LoadSceneMode mode);
    virtual void OnSceneUnloaded(const engine::ScenePtr& scene);

private:
    void Enqueue(LoadSceneTask task);
    engine::Routine Work();
    engine::Routine Load(LoadSceneTask task);
    engine::Routine Unload(std::string name);

    std::map<int32_t, std::shared_ptr<LoadSceneTerminal>> m_TerminalMap;
    std::deque<std::shared_ptr<LoadSceneTask>> m_TaskQueue;
    engine::RoutineHandle m_WorkingRoutine;

    /// The worker's first step runs before there is a handle to it, and a subscriber may queue a task from there.
    bool m_StartingWorker = false;
};

/// Loads a built-in scene by name, and any other from the bundle that holds it.
class SceneSchedulerBundle final : public SceneScheduler {
protected:
    std::optional<std::string> GetSceneAssetPath(const LoadSceneTask& task) override;
    engine::SceneOperation LoadSceneAsync(const LoadSceneTask& task) override;
};

}  // namespace adit::assets
