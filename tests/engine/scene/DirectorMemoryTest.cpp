#include "GLFixture.h"
#include "engine/base/Memory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>

using namespace engine;
using testing_support::GLTest;

namespace {

using DirectorMemoryTest = GLTest;

// A scene of many small nodes, replaced by an empty one: the pages its nodes
// took are given back at that frame's end, even with blocks made after them
// (here a kept one) holding the heap's end in place.
TEST_F(DirectorMemoryTest, ReplacingASceneGivesItsPagesBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    Director* director = Director::getInstance();
    Scene* crowded = Scene::create();
    for (int i = 0; i < 40000; ++i) crowded->addChild(Node::create());
    director->runWithScene(crowded);
    step();
    std::unique_ptr<char[]> kept(new char[64]);
    const std::size_t withNodes = memory::residentBytes();
    director->replaceScene(Scene::create());
    step(2);
    const std::size_t after = memory::residentBytes();
    ASSERT_GT(withNodes, 0u);
    // 40,000 nodes are several MiB; most of it must be gone.
    EXPECT_LT(after + 4u * 1024 * 1024, withNodes) << withNodes << " -> " << after;
}

// Not only a scene switch: a frame that freed a burst of blocks (a screen's
// temporaries, the driver's blocks for a frame) gives their pages back at its
// end, so that what later frames place beside them does not keep them resident.
TEST_F(DirectorMemoryTest, AFrameThatFreedABurstGivesItsPagesBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    step(2);
    const std::size_t before = memory::residentBytes();
    std::vector<std::unique_ptr<char[]>> burst;
    for (int i = 0; i < 4096; ++i) {
        burst.emplace_back(new char[4000]);
        std::memset(burst.back().get(), i, 4000);
    }
    burst.clear(); // the heap itself gives back its free end, at most
    step();
    const std::size_t after = memory::residentBytes();
    ASSERT_GT(before, 0u);
    // 16 MiB were touched; at most a quarter of it may stay.
    EXPECT_LT(after, before + 4u * 1024 * 1024) << before << " -> " << after;
}

} // namespace
