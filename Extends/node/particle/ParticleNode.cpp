/*
 * Builds a particle system from a description file and a separately named picture, and places it
 * relative to the centre of its parent. Creation resolves and parses the file, then hands the
 * dictionary on. The position given by the caller is kept apart from the shifted one passed to the
 * engine, so it can be applied again whenever the parent or its size changes.
 */
#include "Extends/node/particle/ParticleNode.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace elf {

ParticleNode* ParticleNode::create(const char* plist, const char* picture) {
    auto* n = new ParticleNode();
    if (n->initWithFile(plist, picture)) return autoreleased(n);
    delete n;
    return nullptr;
}

bool ParticleNode::initWithFile(const char* plist, const char* picture) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = plist && *plist ? fu->fullPathForFilename(plist) : std::string();
    // A plain log line: as an assertion it would become a script error inside
    // a document build and lose the whole node set.
    if (full.empty() || !fu->isFileExist(full)) {
        log("Particles: file not found");
        return false;
    }
    RefPtr<Dictionary> dict(Plist::dictionaryWithContentsOfFile(full));
    if (!dict) {
        log("Particles: file not found");
        return false;
    }
    return initWithDictionary(dict.get(), picture);
}

bool ParticleNode::initWithDictionary(Dictionary* dictionary, const char* picture) {
    if (!ParticleSystemQuad::initWithDictionary(dictionary)) return false;
    setOpacityModifyRGB(false);
    Texture2D* texture = nullptr;
    if (picture && *picture) texture = TextureCache::getInstance()->addImage(picture);
    if (texture) {
        setTexture(texture);
        // Repeated so that the flag ends up false whatever setTexture() did to it. A missing
        // picture is logged but does not fail the node.
        setOpacityModifyRGB(false);
    } else {
        log("%s", kTextureLoadError);
    }
    return true;
}

void ParticleNode::runElfAction(Action* action) {
    stopAllActions();
    if (action) runAction(action);
}

void ParticleNode::setPosition(const Point& position) {
    _framePosition = position;
    Point p = position;
    // In a 200 x 100 parent, (10, -5) becomes (110, 45); without a parent the position passes
    // unshifted.
    if (_parent) {
        const Size& s = _parent->getContentSize();
        p = Point(p.x + s.width / 2, p.y + s.height / 2);
    }
    ParticleSystemQuad::setPosition(p);
}

const Point& ParticleNode::getPosition() { return _framePosition; }

void ParticleNode::setContentSize(const Size& size) {
    ParticleSystemQuad::setContentSize(size);
    if (!_children) return;
    // The copy holds a reference to each child, so the loop survives changes to the child list.
    // Setting a child's own position again makes it recompute its shift from the new size.
    std::vector<RefPtr<Ref>> kids = _children->data();
    for (auto& c : kids) {
        auto* n = static_cast<Node*>(c.get());
        n->setPosition(n->getPosition());
    }
}

void ParticleNode::onEnterTransitionDidFinish() {
    // The position may have been set before there was a parent to measure from.
    setPosition(_framePosition);
    ParticleSystemQuad::onEnterTransitionDidFinish();
}

void ParticleNode::update(float dt) {
    const unsigned int frame = Director::getInstance()->getTotalFrames();
    // A second call in the same frame is dropped together with its dt.
    if (frame == _lastFrame) return;
    _lastFrame = frame;
    ParticleSystemQuad::update(dt);
}

} // namespace elf
