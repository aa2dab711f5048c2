#pragma once

#include "core/singleton.h"
#include "game/scenes/logic_scene_base.h"

namespace adit::game {

/// The switcher between logic scenes. The running game does not use it: its scenes go through SceneScheduler.
class GameManager : public core::Singleton<GameManager> {
public:
    /// Null while no scene has been named.
    LogicSceneBase* CurScene() { return m_Scene.GetSceneName().empty() ? nullptr : &m_Scene; }

    /// Takes leave of the present scene, if there is one, and loads the new one.
    void RequestChangeLogic(int configId, std::string name);

    // Both load the present scene again.
    void ChangeLogic() { m_Scene.Active(); }
    void ChangeLogicStep() { m_Scene.Active(); }

    void Tick() {}
    void FixedTick() {}

private:
    LogicSceneBase m_Scene;
};

}  // namespace adit::game
