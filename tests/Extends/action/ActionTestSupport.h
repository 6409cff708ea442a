/*
 * Gives action tests an entered scene, a helper that adds sized nodes to it, and a clock moved by
 * hand. Teardown stops actions before the scene exits and is released.
 */
#pragma once
#include "ElfTestSupport.h"
#include "Extends/node/ElfNode.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace elf_testing {

// Framework nodes in a running scene, driven by the director's action manager
// with exact steps.
class ActionTest : public ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        scene = engine::Scene::create();
        scene->setContentSize(engine::Size(960, 640));
        scene->onEnter();
    }
    void TearDown() override {
        scene->stopAllActions();
        scene->onExit();
        scene->cleanup();
        scene = nullptr;
        ElfTest::TearDown();
    }
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) engine::Director::getInstance()->getActionManager()->update(dt);
    }
    // Without a parent the node goes directly into the scene. The returned pointer is not an
    // owning one: a test that reads the node after removing it should hold a RefPtr.
    elf::ElfNode* node(float w, float h, engine::Node* parent = nullptr) {
        elf::ElfNode* n = elf::ElfNode::create();
        n->setContentSize(engine::Size(w, h));
        (parent ? parent : scene.get())->addChild(n);
        return n;
    }
    engine::RefPtr<engine::Scene> scene;
};

} // namespace elf_testing
