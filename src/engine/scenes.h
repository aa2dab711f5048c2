#pragma once

#include "base/enum_names.h"
#include "engine/scene_object.h"

namespace adit::engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

constexpr auto EnumNames(LoadSceneMode) {
    return base::Names<LoadSceneMode>({{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}});
}

/// One load of a scene file. It keeps its name and numbers after it is unloaded.
class Scene {
public:
    Scene(std::string name, int32_t handle, int buildIndex)
        : m_Name(std::move(name)), m_Handle(handle), m_BuildIndex(buildIndex) {}

    /// The file's name, without folders and ending.
    const std::string& Name() const { return m_Name; }

    /// Different for every load.
    int32_t GetHandle() const { return m_Handle; }

    /// -1 for a scene from a bundle.
    int BuildIndex() const { return m_BuildIndex; }

    /// False while its objects are being created, and again once it starts to unload.
    bool IsLoaded() const { return m_Loaded; }

    std::vector<Handle<SceneObject>> RootObjects() const;

private:
    friend class SceneObject;
    friend class Scenes;
    friend class Transform;

    std::string m_Name;
    int32_t m_Handle;
    int m_BuildIndex;
    bool m_Loaded = false;
    std::vector<Transform*> m_Roots;
    std::vector<Handle<Object>> m_Assets;
};

using ScenePtr = std::shared_ptr<Scene>;

/// A load or unload that was asked for. It is carried out at the start of the next frame.
class SceneOperation : public Waitable {
public:
    bool KeepWaiting() const override { return !*m_Done; }

private:
    friend class Scenes;

    std::shared_ptr<bool> m_Done = std::make_shared<bool>(false);
};

/// The loaded scenes. A scene named X is the file "scenes/X.scene.json" of the package, or else "x.scene.json" in any
/// folder of an open bundle. There is always at least one; at first an empty one.
class Scenes {
public:
    static constexpr std::string_view kEnding = ".scene.json";

    static Scenes& Instance();

    Scenes();

    /// After the creation and enable hooks of the scene's objects.
    base::Event<const ScenePtr&, LoadSceneMode> Loaded;

    /// After its objects are destroyed.
    base::Event<const ScenePtr&> Unloaded;

    /// In the order in which they were loaded.
    const std::vector<ScenePtr>& All() const { return m_Scenes; }

    /// Where new objects go.
    const ScenePtr& Active() const { return m_Active; }

    /// The home of the objects that are kept across scenes. It is not one of All().
    const ScenePtr& Kept() const { return m_Kept; }

    /// Null when no such scene is loaded.
    ScenePtr FindByName(std::string_view name) const;

    /// The roots of every loaded scene, then the objects kept across scenes.
    std::vector<Transform*> AllRoots() const;

    /// The package's scenes: the one that the setting `firstScene` names, "Main" by default, then the others by name.
    const std::vector<std::string>& BuiltIn() const { return m_BuiltIn; }

    /// -1 for a scene that is not built in.
    int BuildIndexOf(std::string_view name) const;

    /// Reads every built-in scene, and throws for the first that is missing or broken.
    void VerifyBuiltIn() const;

    /// A scene that is missing or broken is logged, and the loaded ones stay.
    SceneOperation LoadAsync(std::string name, LoadSceneMode mode);
    SceneOperation UnloadAsync(ScenePtr scene);

    /// Throws for a scene that is missing or broken.
    void LoadNow(std::string_view name, LoadSceneMode mode);

    void RunOperations();

    /// Destroys the objects of all scenes, the kept ones last, and raises no event.
    void Shutdown();

private:
    struct Request {
        std::function<void()> run;
        SceneOperation operation;
    };

    SceneOperation Enqueue(std::function<void()> run);
    void Unload(const ScenePtr& scene);
    static void Clear(Scene& scene);

    std::vector<std::string> m_BuiltIn;
    std::vector<ScenePtr> m_Scenes;
    ScenePtr m_Active;
    ScenePtr m_Kept;
    int32_t m_LastHandle = 0;
    std::vector<Request> m_Requests;
};

}  // namespace adit::engine
