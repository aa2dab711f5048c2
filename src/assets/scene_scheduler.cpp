/*
 * Queues scene loads and unloads and has one coroutine work through them, a task at a time. A load
 * first fetches the scene's asset, if it has one, then announces itself and starts the engine's
 * operation; an unload checks the scene, announces itself and waits. The engine's loaded and
 * unloaded events come back through the subscriptions made in OnCreate, where a record per scene
 * handle takes over the scene's bundle and later gives it up. Tasks and records come from shared
 * pools.
 */
#include "assets/scene_scheduler.h"

#include "base/log.h"
#include "core/pools.h"
#include "core/scheduler_manager.h"

namespace adit::assets {
namespace {

using engine::LoadSceneMode;
using engine::ScenePtr;
using engine::Scenes;

template <class Member>
core::EasyPool<Member>& PoolOf() {
    return base::Static<core::EasyPool<Member>>();
}

// Load leaves by several co_returns and may leave by an exception; the destructor lets go of the
// asset on each of those ways.
struct ScopedTerminal : AssetTerminal {
    ~ScopedTerminal() { Close(); }
};

void ReportFailure(std::string_view scene, std::string_view failure) {
    base::Log::Error(">>>> SceneScheduler: [{}]{}", scene, failure);
}

bool IsLoaded(std::string_view name) {
    const ScenePtr scene = Scenes::Instance().FindByName(name);
    return scene && scene->IsLoaded();
}

void Announce(const LoadSceneTask& task) {
    const SceneScheduler::SceneEvents& events = SceneScheduler::Events();
    if (task.LoadMode == LoadSceneMode::Single) {
        // The list is copied because a subscriber may change the set of scenes while it is being
        // walked.
        for (const ScenePtr& scene : std::vector(Scenes::Instance().All()))
            events.SceneBeforeUnloading.RaiseGuarded(scene->Name(), false);
    }
    if (task.LoadMode == LoadSceneMode::Single || task.LoadMode == LoadSceneMode::Additive)
        events.SceneBeforeLoading.RaiseGuarded(task.SceneName, task.LoadMode);
}

}  // namespace

void LoadSceneTerminal::OnRecycle() {
    SceneHandle = 0;
    SceneName.clear();
    Terminal.Close();
}

void SceneScheduler::OnSchedulerRegister() {
    core::SchedulerManager::Register(AddTo<SceneSchedulerBundle>, core::SchedulerManager::kOffLaunchList);
}

SceneScheduler::SceneEvents& SceneScheduler::Events() {
    return base::Static<SceneEvents>();
}

void SceneScheduler::OnCreate() {
    Scenes& scenes = Scenes::Instance();
    Keep(scenes.Loaded.Subscribe([this](const ScenePtr& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); }));
    Keep(scenes.Unloaded.Subscribe([this](const ScenePtr& scene) { OnSceneUnloaded(scene); }));
}

engine::Routine SceneScheduler::Recovery() {
    base::Log::Error(" >>>> SceneScheduler: Recovery");
    co_await engine::NextFrame();
}

void SceneScheduler::LoadScene(std::string name, LoadSceneMode mode) {
    Enqueue({std::move(name), LoadSceneAction::Load, mode});
}

void SceneScheduler::UnloadScene(std::string name) {
    Enqueue({std::move(name), LoadSceneAction::Unload});
}

void SceneScheduler::Enqueue(LoadSceneTask task) {
    *m_TaskQueue.emplace_back(PoolOf<LoadSceneTask>().Distribute()) = std::move(task);
    // A running worker looks at the queue again after each task, so it will come to this one; a
    // second worker would run two scene operations at once.
    if (m_WorkingRoutine.IsRunning() || m_StartingWorker) return;

    m_StartingWorker = true;
    Invoke([&] { m_WorkingRoutine = StartRoutine(Work()); });
    m_StartingWorker = false;
}

engine::Routine SceneScheduler::Work() {
    while (!m_TaskQueue.empty()) {
        const std::shared_ptr<LoadSceneTask> task = std::move(m_TaskQueue.front());
        m_TaskQueue.pop_front();
        // Load and Unload take their arguments by value, so neither depends on the pooled task,
        // which is cleared once recycled.
        const engine::Routine work = task->LoadAction == LoadSceneAction::Load ? Load(*task) : Unload(task->SceneName);
        try {
            co_await work;
        } catch (const std::exception& failure) {
            base::Log::Exception(failure, Label());
        }
        PoolOf<LoadSceneTask>().Recycle(task);
        // The worker still counts as running during this frame, so a task queued now starts no
        // second worker and is found by the loop's next test.
        co_await engine::NextFrame();
    }
}

engine::Routine SceneScheduler::Load(LoadSceneTask task) {
    // Single mode passes this test even when the scene is loaded, so it can be used to load a
    // scene afresh.
    if (task.LoadMode == LoadSceneMode::Additive && IsLoaded(task.SceneName))
        co_return ReportFailure(task.SceneName,
                                "场景加载失败 场景已存在 (the scene cannot be loaded: it is loaded already)");

    // This holds the bundle only until the scene's own record does.
    ScopedTerminal terminal;
    if (const std::optional<std::string> asset = GetSceneAssetPath(task)) {
        const AssetHandlePtr handle = terminal.RequestAssetAsync(*asset);
        co_await *handle;
        if (!handle->IsCompleted())
            co_return ReportFailure(task.SceneName,
                                    "场景加载失败 资源加载失败 (the scene cannot be loaded: its asset failed)");
    }

    // Announced after the asset has come: a load that fails before this point tells no subscriber
    // that scenes are about to go.
    Announce(task);
    const engine::SceneOperation operation = LoadSceneAsync(task);
    co_await operation;
    if (!IsLoaded(task.SceneName))
        ReportFailure(task.SceneName, "场景加载失败 场景异常 (the scene cannot be loaded: it did not load)");
}

engine::Routine SceneScheduler::Unload(std::string name) {
    const ScenePtr scene = Scenes::Instance().FindByName(name);
    if (Scenes::Instance().All().size() == 1)
        co_return ReportFailure(name,
                                "场景卸载失败 无法卸载最后一个场景 (the scene cannot be unloaded: it is the last one)");
    if (!scene)
        co_return ReportFailure(name, "场景卸载失败 场景无效 (the scene cannot be unloaded: there is no such scene)");
    if (!scene->IsLoaded())
        co_return ReportFailure(name, "场景卸载失败 场景状态异常 (the scene cannot be unloaded: it is not loaded)");

    Events().SceneBeforeUnloading.RaiseGuarded(name, true);
    const engine::SceneOperation operation = Scenes::Instance().UnloadAsync(scene);
    co_await operation;
}

void SceneScheduler::OnSceneLoaded(const ScenePtr& scene, LoadSceneMode mode) {
    // A negative build index marks a scene that came from a bundle. The handle is the key, not the
    // name, so two loaded scenes of one name keep separate records.
    if (scene->BuildIndex() < 0 && m_TerminalMap.contains(scene->GetHandle())) {
        base::Log::Error(" >>>> SceneScheduler: [{}]Scene加载异常 资源引用异常 (the scene's bundle is held already)",
                         scene->Name());
    } else if (scene->BuildIndex() < 0) {
        const auto record = m_TerminalMap[scene->GetHandle()] = PoolOf<LoadSceneTerminal>().Distribute();
        record->SceneName = scene->Name();
        record->SceneHandle = scene->GetHandle();
        record->Terminal.RequestAssetAsync(scene->Name());
    }
    Events().SceneAfterLoaded.RaiseGuarded(scene, mode);
}

void SceneScheduler::OnSceneUnloaded(const ScenePtr& scene) {
    // Subscribers run while the record still holds the bundle; it is given back below.
    Events().SceneAfterUnloaded.RaiseGuarded(scene);
    if (scene->BuildIndex() >= 0) return;
    if (const auto record = m_TerminalMap.extract(scene->GetHandle()))
        PoolOf<LoadSceneTerminal>().Recycle(record.mapped());
    else
        base::Log::Error(" >>>> SceneScheduler: [{}]Scene卸载异常 资源引用异常 (the scene's bundle was not held)",
                         scene->Name());
}

// Nothing for a built-in scene, which makes Load skip the asset request. Otherwise the name itself
// is the asset path, and it has to match the scene name that OnSceneLoaded requests, or the record
// would hold a different asset.
std::optional<std::string> SceneSchedulerBundle::GetSceneAssetPath(const LoadSceneTask& task) {
    if (Scenes::Instance().BuildIndexOf(task.SceneName) >= 0) return std::nullopt;
    return task.SceneName;
}

engine::SceneOperation SceneSchedulerBundle::LoadSceneAsync(const LoadSceneTask& task) {
    return Scenes::Instance().LoadAsync(task.SceneName, task.LoadMode);
}

}  // namespace adit::assets
