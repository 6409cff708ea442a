#include "GLFixture.h"
#include "engine/base/Memory.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include <cstdlib>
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

} // namespace
