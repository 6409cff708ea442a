/*
 * Walks a list of file names, loading one per update into the texture cache and reporting the
 * percentage done. The count of files tried is both the position in the list and the source of the
 * progress.
 */
#include "Extends/utils/ElfLoaderNode.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace elf {

ElfLoaderNode* ElfLoaderNode::create() {
    auto* node = new ElfLoaderNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

ElfLoaderNode::ElfLoaderNode() : _listener(IndexListener::create()), _textures(autoreleased(new Array())) {}

void ElfLoaderNode::addLoad(const char* file) {
    if (file) _files.emplace_back(file);
}

int ElfLoaderNode::getProgress() const {
    if (_files.empty()) return 100;
    return int(int64_t(_loaded) * 100 / int64_t(_files.size()));
}

void ElfLoaderNode::onEnter() { ElfNode::onEnter(); }

void ElfLoaderNode::onExit() {
    _textures->removeAllObjects();
    ElfNode::onExit();
}

void ElfLoaderNode::update(float) {
    if (size_t(_loaded) >= _files.size()) return;
    Scene* running = Director::getInstance()->getRunningScene();
    // Waiting out a transition leaves the position unchanged, so no file is skipped.
    if (running && running->isTransition()) return;
    std::string file = _files[size_t(_loaded)];
    // One leading underscore is not part of the file name: "_bg.png" loads "bg.png".
    if (!file.empty() && file[0] == '_') file.erase(0, 1);
    beforeLoad();
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) _textures->addObject(texture);
    // A file that fails to load is counted too, so progress still reaches 100.
    ++_loaded;
    afterLoad();
    executeListener(getProgress());
}

} // namespace elf
