/*
 * Finds scene records by id and starts level loads from a routine.
 */
#include "game/scenes/ca_scene_manager.h"

#include "engine/scenes.h"

namespace adit::game {

// The pointer leads into the map and is valid until ReleaseScene() erases that id.
const SceneInfo* CASceneManager::GetSceneInfo(int id) const {
    const auto found = m_SceneInfo.find(id);
    return found == m_SceneInfo.end() ? nullptr : &found->second;
}

engine::Routine CASceneManager::LoadLevelAsynchroniusly(std::string name) {
    engine::Scenes::Instance().LoadAsync(std::move(name), engine::LoadSceneMode::Single);
    co_return;
}

}  // namespace adit::game
