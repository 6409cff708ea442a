#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

namespace {
using namespace engine;

// Records its own destruction so a test can tell exactly when it died.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
    RefPtr<Probe> child;
};

// Autoreleases a fresh Probe from its destructor, as objects tearing down a
// subtree often do.
struct AutoreleasesOnDeath : Ref {
    explicit AutoreleasesOnDeath(Probe** made, int* deaths) : made(made), deaths(deaths) {}
    ~AutoreleasesOnDeath() override { *made = autoreleased(new Probe(deaths)); }
    Probe** made;
    int* deaths;
};

// Destroys another object outright from its destructor.
struct DeletesOnDeath : Ref {
    explicit DeletesOnDeath(Ref* victim) : victim(victim) {}
    ~DeletesOnDeath() override { delete victim; }
    Ref* victim;
};

// Each test gets its own pool on top of the stack, so draining is under its control.
class PoolTest : public ::testing::Test {
protected:
    AutoreleasePool pool;
    int deaths = 0;
};

TEST_F(PoolTest, RetainReleaseAndAutoreleaseCounts) {
    auto* p = new Probe(&deaths);
    EXPECT_EQ(p->retainCount(), 1u);
    p->retain();
    EXPECT_EQ(p->retainCount(), 2u);
    p->autorelease();
    EXPECT_EQ(p->retainCount(), 2u) << "autorelease defers the release";
    EXPECT_TRUE(pool.contains(p));
    pool.clear();
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(pool.contains(p));
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, ObjectAutoreleasedTwiceIsReleasedTwice) {
    auto* p = new Probe(&deaths);
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(pool.size(), 2u);
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.size(), 0u);
}

TEST_F(PoolTest, CreateHandsTheReferenceToTheCurrentPool) {
    String* s = String::create("x");
    EXPECT_EQ(s->retainCount(), 1u);
    EXPECT_TRUE(pool.contains(s));
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(s));
}

TEST_F(PoolTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    Probe* made = nullptr;
    autoreleased(new AutoreleasesOnDeath(&made, &deaths));
    pool.clear();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(pool.contains(made));
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, InnerPoolDrainsOnlyItsOwnObjects) {
    auto* outer = autoreleased(new Probe(&deaths));
    {
        AutoreleasePool inner;
        autoreleased(new Probe(&deaths));
        EXPECT_FALSE(inner.contains(outer));
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &pool);
    EXPECT_TRUE(pool.contains(outer));
}

TEST_F(PoolTest, DestroyedObjectLeavesEveryPool) {
    auto* p = new Probe(&deaths);
    p->retain();
    p->autorelease();
    {
        AutoreleasePool inner;
        p->autorelease();
        delete p; // what a script's delete does
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(inner.size(), 0u);
    }
    EXPECT_EQ(pool.size(), 0u);
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, ObjectDestroyedDuringADrainIsNotReleasedAgain) {
    auto* victim = new Probe(&deaths);
    autoreleased(new DeletesOnDeath(victim));
    victim->autorelease();
    auto* twice = new Probe(&deaths); // one reference, two entries: the second must not reach it
    twice->autorelease();
    twice->autorelease();
    pool.clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(RefPtr, AssigningAnObjectKeptAliveOnlyByTheOldValue) {
    int deaths = 0;
    RefPtr<Probe> holder;
    {
        auto* parent = new Probe(&deaths);
        parent->child = RefPtr<Probe>(new Probe(&deaths));
        parent->child->release(); // the parent's field is now the only owner
        holder = parent;
        parent->release();
    }
    Probe* child = holder->child.get();
    ASSERT_EQ(child->retainCount(), 1u);

    holder = holder->child; // releases the parent, which held the only other reference
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holder.get(), child);
    EXPECT_EQ(child->retainCount(), 1u);

    holder.reset(holder.get()); // self-assignment keeps the count
    EXPECT_EQ(child->retainCount(), 1u);
    holder = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, CopyRetainsAndMoveTransfers) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    {
        RefPtr<Probe> a(p);
        p->release();
        EXPECT_EQ(p->retainCount(), 1u);
        RefPtr<Probe> b(a);
        EXPECT_EQ(p->retainCount(), 2u);
        RefPtr<Probe> c(std::move(b));
        EXPECT_EQ(p->retainCount(), 2u);
        EXPECT_FALSE(b);
        a = std::move(c);
        EXPECT_EQ(p->retainCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST_F(PoolTest, AdoptTakesTheCreatorsReferenceWithoutThePool) {
    auto* p = new Probe(&deaths);
    {
        RefPtr<Probe> a = RefPtr<Probe>::adopt(p);
        EXPECT_EQ(p->retainCount(), 1u);
        RefPtr<Probe> b(a);
        EXPECT_EQ(p->retainCount(), 2u);
    }
    EXPECT_EQ(deaths, 1); // gone with its last holder, before any drain
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

} // namespace
