/*
 * Reads scene files, turns them into objects, and keeps the list of loaded scenes. Loads and
 * unloads are queued as closures and carried out by RunOperations, which marks each one done. A
 * load builds everything first, then lets the old scenes go, and runs the new objects' hooks last.
 * The list keeps at least one scene throughout, and the objects kept across scenes live in one
 * outside it.
 */
#include "engine/scenes.h"

#include <algorithm>

#include "base/file.h"
#include "base/log.h"
#include "base/statics.h"
#include "engine/application.h"
#include "engine/object_builder.h"
#include "engine/resources.h"

namespace adit::engine {
namespace {

struct SceneFile {
    base::JsonValue json;
    AssetLibrary& library;
};

std::filesystem::path BuiltInFolder() {
    return Application::Instance().DataPath() / "scenes";
}

// "Levels/Arena.scene.json" becomes "Arena".
std::string_view ShortName(std::string_view name) {
    if (name.ends_with(Scenes::kEnding)) name.remove_suffix(Scenes::kEnding.size());
    return base::AfterLast(name, '/');
}

SceneFile ReadBuiltIn(const std::string& name) {
    const std::filesystem::path path = BuiltInFolder() / (name + std::string(Scenes::kEnding));
    return {base::JsonValue::Parse(base::ReadFile(path), path.string()), Resources::Instance()};
}

// The wanted name is lowered but the entries are not, so "Levels/Arena" finds
// "maps/arena.scene.json". The first open bundle with a match wins.
SceneFile ReadFromBundle(std::string_view name) {
    const std::string file = base::ToLower(ShortName(name)) + std::string(Scenes::kEnding);
    for (const Handle<AssetLibrary>& library : AssetLibrary::AllOpen())
        for (const std::string& entry : library->AssetNames())
            if (base::AfterLast(entry, '/') == file)
                return {base::JsonValue::Parse(library->ReadBytes(entry), entry), *library};
    throw base::Error("the scene \"{}\" is neither built in nor in a loaded bundle", name);
}

}  // namespace

std::vector<Handle<SceneObject>> Scene::RootObjects() const {
    std::vector<Handle<SceneObject>> objects;
    for (const Transform* root : m_Roots) objects.push_back(root->Owner());
    return objects;
}

Scenes& Scenes::Instance() {
    return base::Static<Scenes>();
}

Scenes::Scenes() {
    const std::string first = Application::Instance().Settings().Text("firstScene", "Main");
    std::error_code absent;
    for (const auto& entry : std::filesystem::directory_iterator(BuiltInFolder(), absent)) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(kEnding) && ShortName(file) != first) m_BuiltIn.emplace_back(ShortName(file));
    }
    // A directory is listed in no fixed order, and a scene's build index is its position here. The
    // first scene goes to index 0 afterwards, whether or not its file was found.
    std::sort(m_BuiltIn.begin(), m_BuiltIn.end());
    m_BuiltIn.insert(m_BuiltIn.begin(), first);

    m_Kept = std::make_shared<Scene>("KeptAcrossScenes", ++m_LastHandle, -1);
    m_Active = m_Scenes.emplace_back(std::make_shared<Scene>("", ++m_LastHandle, 0));
    m_Kept->m_Loaded = m_Active->m_Loaded = true;
}

ScenePtr Scenes::FindByName(std::string_view name) const {
    const std::string wanted = base::ToLower(ShortName(name));
    for (const ScenePtr& scene : m_Scenes)
        if (base::ToLower(scene->Name()) == wanted) return scene;
    return nullptr;
}

std::vector<Transform*> Scenes::AllRoots() const {
    std::vector<Transform*> roots;
    for (const ScenePtr& scene : m_Scenes) roots.insert(roots.end(), scene->m_Roots.begin(), scene->m_Roots.end());
    roots.insert(roots.end(), m_Kept->m_Roots.begin(), m_Kept->m_Roots.end());
    return roots;
}

// Case matters here, unlike in FindByName: "main" is not the built-in "Main", and LoadNow would
// look for it in the bundles.
int Scenes::BuildIndexOf(std::string_view name) const {
    const auto found = std::find(m_BuiltIn.begin(), m_BuiltIn.end(), ShortName(name));
    return found == m_BuiltIn.end() ? -1 : static_cast<int>(found - m_BuiltIn.begin());
}

void Scenes::VerifyBuiltIn() const {
    for (const std::string& name : m_BuiltIn) {
        const SceneFile file = ReadBuiltIn(name);
        ObjectBuilder(file.library).BuildObjects(file.json["objects"].Items());
    }
}

SceneOperation Scenes::LoadAsync(std::string name, LoadSceneMode mode) {
    return Enqueue([this, name = std::move(name), mode] { LoadNow(name, mode); });
}

SceneOperation Scenes::UnloadAsync(ScenePtr scene) {
    return Enqueue([this, scene = std::move(scene)] {
        // Checked when the request runs, not when it is made: if both of two loaded scenes are
        // queued for unloading, the second request fails.
        if (std::find(m_Scenes.begin(), m_Scenes.end(), scene) == m_Scenes.end())
            throw base::Error("cannot unload a scene that is not loaded");
        if (m_Scenes.size() == 1) throw base::Error("cannot unload \"{}\": it is the only scene", scene->Name());
        Unload(scene);
    });
}

SceneOperation Scenes::Enqueue(std::function<void()> run) {
    return m_Requests.emplace_back(Request{std::move(run), {}}).operation;
}

void Scenes::RunOperations() {
    // The queue is emptied first, so requests that hooks make during the run wait for the next
    // call.
    for (const Request& request : std::exchange(m_Requests, {})) {
        // A failure does not get past this call, so the operation is marked done either way and no
        // routine waits for ever.
        base::Guarded(request.run);
        *request.operation.m_Done = true;
    }
}

void Scenes::LoadNow(std::string_view name, LoadSceneMode mode) {
    // The new scene is built before the old ones go, so that a broken file costs nothing.
    const int index = BuildIndexOf(name);
    const SceneFile file = index >= 0 ? ReadBuiltIn(m_BuiltIn[static_cast<size_t>(index)]) : ReadFromBundle(name);
    ObjectBuilder builder(file.library);
    const std::vector<Handle<SceneObject>> roots = builder.BuildObjects(file.json["objects"].Items());

    const auto scene = std::make_shared<Scene>(std::string(ShortName(name)), ++m_LastHandle, index);
    scene->m_Assets = builder.Take();
    // A copy, because Unload erases from m_Scenes, and the new scene must not be among those
    // unloaded.
    const std::vector<ScenePtr> before = m_Scenes;
    m_Scenes.push_back(scene);
    if (mode != LoadSceneMode::Additive) {
        m_Active = scene;
        for (const ScenePtr& old : before) Unload(old);
    }

    // Every object can be found before the first hook runs.
    std::vector<Component*> components;
    for (const Handle<SceneObject>& root : roots) {
        root->JoinScene(scene);
        root->SpreadActivity(true, components);
    }
    // Each component is given the enabled state it already has; the call is there to run its
    // hooks.
    for (Component* component : components) component->SetEnabled(component->IsEnabled());
    scene->m_Loaded = true;
    Loaded.RaiseGuarded(scene, mode);
}

void Scenes::Unload(const ScenePtr& scene) {
    // With scenes A, B and C, unloading an active A makes B active, and unloading an active C
    // makes A active. This is settled before Clear, so that objects made by destruction hooks go
    // elsewhere. `scene` must not refer to an element of m_Scenes, which is erased below.
    if (m_Active == scene) m_Active = m_Scenes[m_Scenes.front() == scene ? 1 : 0];
    Clear(*scene);
    std::erase(m_Scenes, scene);
    Unloaded.RaiseGuarded(scene);
}

void Scenes::Clear(Scene& scene) {
    scene.m_Loaded = false;

    // A destruction hook may bring further objects to the top of the scene.
    for (bool again = true; again;) {
        again = false;
        std::vector<Handle<SceneObject>> roots = scene.RootObjects();
        std::reverse(roots.begin(), roots.end());
        for (const Handle<SceneObject>& root : roots) {
            // An earlier hook may have destroyed this root or moved it to another scene. Skipped
            // roots do not ask for another pass, so the loop can end.
            if (!root || root->IsDying() || root->GetScene().get() != &scene) continue;
            DestroyImmediate(root);
            again = true;
        }
    }
    for (const Handle<Object>& asset : std::exchange(scene.m_Assets, {})) DestroyImmediate(asset);
}

void Scenes::Shutdown() {
    m_Requests.clear();
    // Hooks that create objects now put them in this separate scene, not in one that is being
    // cleared.
    m_Active = std::make_shared<Scene>("", ++m_LastHandle, 0);
    for (const ScenePtr& scene : m_Scenes) Clear(*scene);
    Clear(*m_Kept);
}

}  // namespace adit::engine
