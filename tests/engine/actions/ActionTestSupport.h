#pragma once
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include <gtest/gtest.h>

namespace actions_test {

// A running node driven by the director's action manager with exact steps
// (powers of two, so elapsed time adds up without rounding).
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = engine::NodeRGBA::create();
        node->onEnter();
    }
    void TearDown() override {
        node->stopAllActions();
        node->onExit();
        node->cleanup();
        node = nullptr;
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    engine::ActionManager* manager() { return engine::Director::getInstance()->getActionManager(); }
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) manager()->update(dt);
    }
    engine::RefPtr<engine::NodeRGBA> node;
};

} // namespace actions_test
