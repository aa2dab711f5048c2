/*
 * Drives the scene object pools from Lua, the way game scripts use them, with one packed template
 * called Ore. Each test runs script chunks that share the globals Pools and pools, and compares
 * returned values as text or the errors that were logged. Pools load over several frames, so Fill
 * waits for the load, while tests about an unfinished pool call InstantiatePool directly.
 */
#include <gmock/gmock.h>

#include "engine/scene_object.h"
#include "support/packing.h"
#include "support/test_game.h"

namespace adit::game {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

struct ScriptPools : testing::Test {
    test::TestGame game{
        test::Packed(test::WithLaunchSources({{"bundles/props/Ore.template.json", R"({"name": "Ore"})"}}))};

    ScriptPools() { game.Run("Pools = CasualUtility.SceneObjectPoolManager pools = Pools.Instance"); }

    void Fill(std::string_view arguments) {
        game.Run(fmt::format("pools:InstantiatePool('Ore', {})", arguments));
        game.RunUntilLua("not pools.Loading");
    }

    /// How many copies are below the manager once the frame is over.
    std::string Copies() {
        game.Step();
        return game.Run("return pools.transform.childCount");
    }
};

TEST_F(ScriptPools, HandsOutTheLastCopyInactiveAndGrowsOnDemand) {
    Fill("2");
    // The two prepared copies come out inactive, the last child first. The third request finds the
    // pool empty and gets a new copy, which is active.
    EXPECT_EQ(game.Run(R"(
        a, b, c = pools:Request('Ore'), pools:Request('Ore'), pools:Request('Ore')
        return a.transform == pools.transform:GetChild(1), a.activeSelf, b.activeSelf, c.activeSelf)"),
              "true, false, false, true");

    // The copy b is returned last and destroyed while idle, so the request has to pass over it and
    // reach c. Returning c has made it inactive and put it back below the manager.
    EXPECT_EQ(game.Run(R"(
        c.transform:SetParent(nil) pools:Return(c) pools:Return(b) pools:Return(nil)
        b:TryDestroyImmediate()
        return pools:Request('Ore') == c, c.activeSelf, c.transform.parent == pools.transform)"),
              "true, false, true");
}

TEST_F(ScriptPools, ASizedPoolRunsDryUnderItsOwnRoot) {
    game.Run("cart = Engine.SceneObject('Cart').transform");
    Fill("2, 5, cart");
    // A pool made with these arguments answers the third request with nil, where the one above
    // grew.
    EXPECT_EQ(game.Run("pools:Request('Ore') pools:Request('Ore') return pools:Request('Ore'), cart.childCount"),
              "nil, 2");
}

TEST_F(ScriptPools, APoolThatIsDestroyedWhileItLoadsMakesNoCopies) {
    EXPECT_EQ(game.Run("pools:InstantiatePool('Ore', 5) return pools.Loading, pools:Request('Ore')"), "true, nil");
    EXPECT_THAT(
        game.TakeErrors(),
        ElementsAre(
            "script:1: [对象池异常] 无法获取 --> < Ore:Pool > 对象池不可用 (nothing can be taken: the pool is not "
            "ready)"));
    EXPECT_EQ(game.Run("pools:DestroyPool('Ore') return pools.Loading"), "false");

    // If the cancelled load still delivered its five copies, they would be counted here as well.
    Fill("1");

    EXPECT_EQ(Copies(), "1");
}

TEST_F(ScriptPools, WhatNoPoolWantsIsLoggedAndDestroyed) {
    game.Run(R"(
        ore, kept, stray = pools:Request('Ore'), Engine.SceneObject(), Engine.SceneObject()
        pools:InstantiatePool('Ore') pools:Return(pools:Request('Ore')) pools:DestroyPool('Ore')
        pools:Return(ore) pools:Return(kept, false) pools:Return(stray))");

    // This also steps a frame, which has to happen before the next line asks who is gone.
    EXPECT_EQ(Copies(), "0");
    EXPECT_EQ(game.Run("return kept:IsNil(), stray:IsNil()"), "false, true");
    EXPECT_THAT(
        game.TakeErrors(),
        ElementsAre(
            "script:2: [对象池异常] 无法获取 --> < Ore:Pool > 对象池不存在, 尝试同步创建 (there is no such pool; it is "
            "made now)",
            "script:3: [对象池异常] 无法创建 --> < Ore:Pool > 已存在 (the pool cannot be made: it exists already)",
            HasSubstr("< Ore:Pool > 对象池已不存在"),
            EndsWith("将被[忽略] (it is no pool's object, and is left alone)"),
            EndsWith("将被[释放] (it is no pool's object, and is destroyed)")));
    EXPECT_THAT(game.ErrorOf("pools:InstantiatePool('Ore', 2 ^ 30)"), HasSubstr("at most"));
}

TEST_F(ScriptPools, AClearedManagerRefusesUntilItIsDestroyed) {
    Fill("2");
    game.Run("Engine.SceneObject():AddComponent(Pools)");
    game.Run(
        "pools:Clear() pools:InstantiatePool('Ore') pools:Request('Ore') pools:Return(nil) pools:DestroyPool('Ore')");
    EXPECT_THAT(game.TakeErrors(),
                ElementsAre(EndsWith("< SceneObjectPoolManager > 只允许实例化一个."),
                            "script:1: [对象池异常] 对象池已释放 (the pools have been released)",
                            "script:1: [对象池异常] 无法获取 --> 对象池已释放 (the pools have been released)",
                            "script:1: [对象池异常] 无法归还 --> 对象池已释放 (the pools have been released)",
                            "script:1: [对象池异常] 无法释放 --> 对象池已释放 (the pools have been released)"));
    EXPECT_EQ(Copies(), "0");

    // Destroy runs between the two reads: the cleared manager is still the instance before it, and
    // m_Instance is nil after it.
    EXPECT_EQ(game.Run("return Pools.Instance.Valid, Pools.Destroy(), Pools.m_Instance"), "false, nil, nil");
    game.Run("fresh = Pools.Instance");
    game.Step();
    // However late the old manager goes, it must not take the new one out of m_Instance.
    EXPECT_EQ(game.Run("return pools:IsNil(), fresh.Valid, Pools.m_Instance == fresh"), "true, true, true");
}

}  // namespace
}  // namespace adit::game
