/*
 * Drives the framework's frame from inside visit: the whole update walk finishes before
 * Scene::visit draws, so what is drawn already carries this frame's changes. Colour and opacity
 * calls pass the scene's own fields by name to the shared colorRules functions, which keep the set
 * value and the displayed value apart. Added children are positioned again once they have this
 * scene as parent.
 */
#include "Extends/node/ElfScene.h"
#include "Extends/node/ElfNode.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/ElfLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace elf {

ElfScene* ElfScene::create() {
    auto* scene = new ElfScene();
    if (scene->init()) return autoreleased(scene);
    delete scene;
    return nullptr;
}

ElfScene::ElfScene() : _tabNodeManage(autoreleased(new Array())) {
    log("create ElfScene!!!!!");
    _tag = 0;
}

ElfScene::~ElfScene() { log("Deleting... ElfScene : %s", _name.c_str()); }

ElfNode* ElfScene::findNodeByName(const char* name) {
    // A null name or a scene without children gives null; children that are not framework nodes
    // are passed over.
    if (!name || !_children) return nullptr;
    for (auto& ref : *_children) {
        auto* node = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()));
        if (node && std::string(node->getName()) == name) return node;
    }
    return nullptr;
}

void ElfScene::setOpacity(uint8_t opacity) {
    colorRules::setOpacity(this, _opacity, _displayedOpacity, _cascadeOpacity, opacity);
}

void ElfScene::updateDisplayedOpacity(uint8_t parentOpacity) {
    colorRules::updateDisplayedOpacity(this, _opacity, _displayedOpacity, _cascadeOpacity, parentOpacity);
}

void ElfScene::setColor(const Color3B& color) {
    colorRules::setColor(this, _color, _displayedColor, _cascadeColor, color);
}

void ElfScene::updateDisplayedColor(const Color3B& parentColor) {
    colorRules::updateDisplayedColor(this, _color, _displayedColor, _cascadeColor, parentColor);
}

void ElfScene::update(float) {}

void ElfScene::addChild(Node* child, int zOrder, int tag) {
    Scene::addChild(child, zOrder, tag);
    // Giving the child its own position again makes it convert that position now that its parent
    // is known. The parent test skips a child that Scene::addChild did not attach.
    if (child && child->getParent() == this) child->setPosition(child->getPosition());
}

void ElfScene::onEnter() { Scene::onEnter(); }
void ElfScene::onExit() { Scene::onExit(); }

void ElfScene::updateNodeTree(Node* node, float dt) {
    // Leaves have nothing to walk; asking for their array would allocate one.
    RefPtr<Array> children(node->getChildrenCount() > 0 ? node->getChildren() : nullptr);
    if (auto* elf = dynamic_cast<ElfNode*>(node))
        if (elf->getNodePaused()) return;
    // An update further down may detach this node; the reference keeps it alive until its own
    // update has run.
    RefPtr<Node> keep(node);
    // The count is read at every step: children added by an update are walked
    // this frame, and a removal shifts the rest down.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        updateNodeTree(static_cast<Node*>(children->objectAtIndex(i)), dt);
    node->update(dt);
}

void ElfScene::updateSprite(float dt) {
    // Both resets come before any node is updated or drawn, so every frame starts counting from
    // the same state.
    ClipHelper::resetScissor();
    TouchNode::setStaticTouchPriority(0);
    ElfLoader::shared()->update(1.0f);
    updateNodeTree(this, dt);
}

void ElfScene::visit() {
    Director* director = Director::getInstance();
    // The walk is not run by the scheduler, so the time scale is applied by hand: a 0.02 s frame
    // at scale 0.5 reaches the nodes as 0.01.
    updateSprite(director->getDeltaTime() * director->getScheduler()->getTimeScale());
    Scene::visit();
}

} // namespace elf
