#pragma once

#include <any>
#include <map>

#include "core/singleton_component.h"

namespace adit::game {

struct SceneInfo {};

/// The table of scene records, and a level loader.
class CASceneManager final : public core::SingletonSceneObject<CASceneManager> {
public:
    /// Stores nothing.
    int CreateScene(const SceneInfo&) { return 1; }
    void ReleaseScene(int id) { m_SceneInfo.erase(id); }

    /// Null when there is none.
    const SceneInfo* GetSceneInfo(int id) const;

    void LoadSceneCallBack(int /*nResId*/, const std::any& /*param*/) {}
    void LoadSceneProgressCallBack(int /*nResId*/, float /*progress*/) {}

    /// The scene replaces the loaded ones in the next frame.
    void LoadLevelAsync(std::string name) { StartRoutine(LoadLevelAsynchroniusly(std::move(name))); }

private:
    static engine::Routine LoadLevelAsynchroniusly(std::string name);

    std::map<int, SceneInfo> m_SceneInfo;
};

}  // namespace adit::game
