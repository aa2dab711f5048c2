/*
 * Switches scenes in a fixed order: the old one is released and announced before InitSceneInfo()
 * overwrites its id and name.
 */
#include "game/scenes/game_manager.h"

namespace adit::game {

void GameManager::RequestChangeLogic(int configId, std::string name) {
    if (CurScene()) {
        m_Scene.Deactive();
        m_Scene.BeforeLevelUnloaded();
    }
    m_Scene.InitSceneInfo(configId, std::move(name));
    m_Scene.Active();
}

}  // namespace adit::game
