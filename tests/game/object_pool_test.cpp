/*
 * Checks which keyed objects ObjectPool hands out, when it stops growing and when it shrinks, and
 * how QuickList bounds and removes its elements. The pooled Cart reports construction, Reset and
 * Dispose to a Tally, so the tests read the pool's hidden work from those counts. The fixture's
 * pool has the limits 20 and 512, while the limits test builds small pools of its own.
 */
#include "game/pools/object_pool.h"

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace adit::game {
namespace {

using testing::ElementsAre;

struct Tally {
    int madeAtMost = 1000;
    int made = 0;
    int resets = 0;
    int disposed = 0;
};

struct Cart {
    explicit Cart(Tally* tally) : tally(tally) {
        if (++tally->made > tally->madeAtMost) throw base::Error("no more wheels");
    }
    void Reset() { ++tally->resets; }
    void Dispose() { ++tally->disposed; }

    Tally* tally;
};

struct CartPool : testing::Test {
    test::TestEngine engine;
    // Every Cart keeps a raw pointer to this, so it is declared before the pool and outlives it.
    Tally tally;
    ObjectPool pool;

    CartPool() { pool.Initialize<Cart>(20, 512, &tally); }

    std::vector<int> Rent(int count) {
        std::vector<int> keys;
        for (int i = 0; i < count; ++i) keys.push_back(pool.RentObject().key);
        return keys;
    }
};

TEST_F(CartPool, HandsOutTheOldestIdleObjectAndIgnoresStrangeKeys) {
    const std::vector<int> keys = Rent(3);
    for (const int key : {keys[0], keys[2], 999}) pool.GiveBackObject(key);

    EXPECT_EQ(tally.resets, 2);
    EXPECT_EQ(pool.PrintPoolStatus(), "Object Type:Cart -> (Current:3/Idle:2/Max:512)");
    EXPECT_THAT(Rent(2), ElementsAre(keys[0], keys[2]));

    pool.Dispose();
    // All three objects are rented out again by now, and are disposed all the same.
    EXPECT_EQ(tally.disposed, 3);

    ObjectPool::SetNotUsePool(true);
    pool.GiveBackObject(pool.RentObject().key);
    EXPECT_EQ(tally.disposed, 4);
    EXPECT_EQ(pool.CurObjCount(), 0);
}

TEST_F(CartPool, ShrinksOnlyWhenItIsLargeAndFewAreInUse) {
    int shrinks = 0;
    pool.Subscribe(ObjectPool::Notice::PoolShrinked, [&] { ++shrinks; });
    for (const int key : Rent(266)) pool.GiveBackObject(key);
    // This takes the 266 idle objects and makes one more. Returning 248 of the 267 leaves 19 in
    // use, still too many for a shrink. The next return leaves 18, and disposing 247 keeps 20
    // objects, 2 of them idle.
    const std::vector<int> keys = Rent(267);
    for (size_t i = 19; i < keys.size(); ++i) pool.GiveBackObject(keys[i]);
    EXPECT_EQ(shrinks, 0);

    pool.GiveBackObject(keys[18]);

    EXPECT_EQ(shrinks, 1);
    EXPECT_EQ(pool.CurObjCount(), 20);
    EXPECT_EQ(pool.IdleObjCount(), 2);
    EXPECT_EQ(tally.disposed, 247);
}

TEST_F(CartPool, NeverGrowsAgainOnceMakingAnObjectFailed) {
    int notices = 0;
    pool.Subscribe(ObjectPool::Notice::MemoryUseOut, [&] { ++notices; });
    tally.madeAtMost = 2;

    // The third construction throws. The fourth rent gets -1 without another attempt, which would
    // have logged a second error.
    EXPECT_THAT(Rent(4), ElementsAre(1, 2, -1, -1));

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(pool.MinObjCount(), 2);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("ObjectPool Cart used out!!!!!no more wheels"));
}

TEST(ObjectPool, KeepsItsLimitsAboveOneAndTwo) {
    test::TestEngine engine;
    Tally tally;
    const std::array<std::array<int, 4>, 4> cases = {{{0, 0, 1, 2}, {-5, 1, 1, 2}, {1, 2, 1, 2}, {2, 3, 2, 3}}};
    for (const auto& [minNum, maxNum, minimum, maximum] : cases) {
        ObjectPool pool;
        pool.Initialize<Cart>(minNum, maxNum, &tally);
        EXPECT_EQ(pool.MinObjCount(), minimum);
        EXPECT_EQ(pool.MaxObjCount(), maximum);
        EXPECT_EQ(pool.CurObjCount(), 0) << "nothing is made ahead of its first use";

        std::vector<int> keys;
        for (int i = 0; i <= maximum; ++i) keys.push_back(pool.RentObject().key);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), -1), 1);
        EXPECT_EQ(keys.back(), -1);
        for (const int key : keys) pool.GiveBackObject(key);
        EXPECT_EQ(pool.IdleObjCount(), maximum);
    }
    EXPECT_EQ(tally.disposed, 0) << "a pool this small never shrinks";
}

TEST(QuickList, GrowsRemovesAndNeverReachesOutsideItsStorage) {
    QuickList<int> list;
    for (int i = 0; i < 9; ++i) list.Add(i % 4);
    EXPECT_EQ(list.Capacity(), 32);
    EXPECT_NO_THROW(list[31]);
    EXPECT_THROW(list[32], base::Error);
    EXPECT_THROW(list.RemoveAt(-1), base::Error);

    // From 0 1 2 3 0 1 2 3 0 this takes only the first 1. A value that is not there and an index
    // equal to the count change nothing, and the write through ToArray lands in the list itself.
    list.Remove(1);
    list.Remove(77);
    list.RemoveAt(0);
    list.RemoveAt(list.Count());
    list.ToArray()[0] = 9;
    EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(9, 3, 0, 1, 2, 3, 0));
    EXPECT_EQ(list.Capacity(), 7);

    list.Release();
    EXPECT_THROW(list[0], base::Error);
}

}  // namespace
}  // namespace adit::game
