/*
 * Loads a scene and reports its life to the scripts with the config id and name that
 * InitSceneInfo() stored, so that call comes first. Active() only starts the load; OnInit(),
 * reached through OnLevelLoadEnd(), then records the build index and marks the scene as
 * initialised.
 */
#include "game/scenes/logic_scene_base.h"

#include "assets/asset_scheduler.h"
#include "engine/scenes.h"
#include "game/scenes/ca_scene_manager.h"
#include "script/game_to_lua_interface.h"

namespace adit::game {

using script::GameToLuaInterface;

void LogicSceneBase::InitSceneInfo(int configId, std::string name) {
    m_ConfigId = configId;
    m_SceneName = std::move(name);
}

void LogicSceneBase::OnInit() {
    m_buildIndex = engine::Scenes::Instance().Active()->BuildIndex();
    GameToLuaInterface::Instance().OnLevelWasLoaded(m_ConfigId, m_SceneName);
    // Set last, so on a first load IsInit() is still false while the scripts are told.
    isInit = true;
}

void LogicSceneBase::OnRelease() {
    CASceneManager::Instance().ReleaseScene(m_nSceneId);
    isInit = false;
}

void LogicSceneBase::Active() {
    if (m_SceneName.empty())
        base::Log::Error("Change Scene Error! ConfigId:{}, name:{}", m_ConfigId, m_SceneName);
    else
        LoadScene(m_SceneName);
}

void LogicSceneBase::Deactive() {
    OnRelease();
    // OnRelease() is virtual, so an override might leave the flag set.
    isInit = false;
}

void LogicSceneBase::LoadScene(const std::string& name) {
    // The bundle is requested first, so that it is there when the load by name starts; "town" asks
    // for "bundles/town".
    assets::AssetScheduler::Instance().ObsoleteRequestAssetSync<engine::Object>("bundles/" + name);
    engine::Scenes::Instance().LoadAsync(name, engine::LoadSceneMode::Single);
}

void LogicSceneBase::BeforeLevelUnloaded() const {
    GameToLuaInterface::Instance().BeforeLevelUnloaded(m_ConfigId, m_SceneName);
}

void LogicSceneBase::OnLevelUnloaded(int /*level*/) const {
    GameToLuaInterface::Instance().OnLevelWillUnload(m_ConfigId, m_SceneName);
}

void LogicSceneBase::OnLevelBeforeUnload(int /*level*/) const {
    GameToLuaInterface::Instance().OnLevelWasUnloaded(m_ConfigId, m_SceneName);
}

}  // namespace adit::game
