#pragma once

#include <span>

#include "engine/scene_object.h"

namespace adit::platform {

/// Puts throw-away markers into the scene, for developers. But for clearPostionList() it does nothing unless `isDebug`
/// is set.
class DebugManager final : public engine::Component {
public:
    /// Added to the object "AppMain" when first asked for; without that object this is an error.
    static DebugManager& GetInstace();

    /// A post at each position, in place of those that stand now.
    void ShowPostionList(std::span<const engine::Vector3> positions);
    void clearPostionList();

    /// Removes the first post at each position.
    void clearPostion(std::span<const engine::Vector3> positions);
    void clearPostion(const engine::Vector3& position);

    // These two last for two seconds.
    void ShowSphere(const engine::Vector3& position, float scale) const;
    void ShowSkillRangeRect(const engine::Vector3& position, const engine::Quaternion& rotation, float h,
                            float w) const;

    void ShowSector(const engine::Vector3& /*start*/, const engine::Vector3& /*direction*/, float /*angel*/,
                    float /*r*/) {}

    bool isDebug = false;

private:
    std::vector<engine::Handle<engine::SceneObject>> m_posObjList;
    engine::Handle<engine::SceneObject> m_posObj;
};

}  // namespace adit::platform
