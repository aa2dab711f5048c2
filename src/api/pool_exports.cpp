/*
 * Publishes the scene object pool manager to Lua under "CasualUtility", with small lambdas that
 * supply defaults for arguments a script leaves out. Return, for one, passes true for release when
 * it is not given. m_Instance is exposed for reading and writing, so a script can replace the
 * manager held there.
 */
#include "api/exports.h"
#include "game/pools/scene_object_pool_manager.h"
#include "lua/export.h"

namespace adit::api {

void ExportPools() {
    using engine::Handle;
    using Pools = game::SceneObjectPoolManager;

    lua::Scope("CasualUtility")
        .Class<Pools, engine::Component>("SceneObjectPoolManager")
        .StaticProperty<&Pools::Instance>("Instance")
        .StaticProperty(
            "m_Instance", []() -> Handle<Pools> { return Pools::m_Instance(); },
            [](const Handle<Pools>& manager) { Pools::m_Instance() = manager; })
        .Static<&Pools::Destroy>("Destroy")
        .Property<&Pools::Valid>("Valid")
        .Property<&Pools::Loading>("Loading")
        .Field<&Pools::DefaultRoot>("DefaultRoot")
        .Method("InstantiatePool",
                [](Pools& pools, const std::string& path, std::optional<int> count, std::optional<int> size,
                   std::optional<Handle<engine::Transform>> root) {
                    // A call with only a path "a" becomes InstantiatePool("a", 1, 0, nullptr).
                    // These defaults are part of what scripts rely on.
                    pools.InstantiatePool(path, count.value_or(1), size.value_or(0), root.value_or(nullptr));
                })
        .Method<&Pools::DestroyPool>("DestroyPool")
        .Method<&Pools::Request>("Request")
        .Method("Return", [](Pools& pools, const Handle<engine::SceneObject>& object,
                             std::optional<bool> release) { pools.Return(object, release.value_or(true)); })
        .Method<&Pools::Clear>("Clear");
}

}  // namespace adit::api
