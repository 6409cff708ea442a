/*
 * Provides the framework's base image node: positions measured from the parent's centre, images
 * named by a resource id, and a shader program that follows the texture. setResid() either shows a
 * frame at once, queues the node with the loader so that reload() can finish the job, or hands a
 * reduced image to an enlarged helper child. _imageShown ties these together: it decides whether
 * draw() paints and whether reload() has work left. Entering the tree finds the scrolling ancestor
 * used for clip tests, and a separate path computes quad corners for batched drawing.
 */
#include "Extends/node/ElfNode.h"
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/utils/ElfLoader.h"
#include "Extends/utils/ElfResMap.h"
#include "Extends/utils/NodeHelper.h"
#include "Extends/utils/ResidHelper.h"
#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include <climits>
#include <vector>

using namespace engine;

namespace elf {

namespace {

// Converting NaN or an out-of-range float to int is undefined in C++, so NaN becomes 0 and the
// rest is clamped first.
int truncated(float v) {
    if (!(v == v)) return 0;
    if (v >= float(INT_MAX)) return INT_MAX;
    if (v <= float(INT_MIN)) return INT_MIN;
    return int(v);
}

// Hooks may add or remove children: walk a snapshot that keeps them alive.
template <class F>
void forEachChild(Array* children, F f) {
    if (!children || children->count() == 0) return;
    std::vector<RefPtr<Ref>> snapshot = children->data();
    for (auto& c : snapshot) f(static_cast<Node*>(c.get()));
}

// Goes through the virtual setter, so a node that ignores outside programs keeps its own, yet its
// children are still visited.
void giveProgramToSubtree(Node* node, ShaderProgram* program) {
    if (!node->getChildrenCount()) return;
    for (auto& ref : *node->getChildren()) {
        auto* child = static_cast<Node*>(ref.get());
        child->setShaderProgram(program);
        giveProgramToSubtree(child, program);
    }
}

} // namespace

ElfNode* ElfNode::create() {
    auto* node = new ElfNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

ElfNode::ElfNode() : _resFrames(autoreleased(new Array())) {
    setAnchorPoint(Point(0.5f, 0.5f));
    _tag = 0;
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

ElfNode::~ElfNode() = default;

bool ElfNode::init() {
    if (!Sprite::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    _realColor = _displayedColor = ccWHITE;
    _realOpacity = _displayedOpacity = 255;
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    setBlendMode(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

// ---------------------------------------------------------------- identity

void ElfNode::setName(const char* name) { _name = name ? name : ""; }

// Looks at direct children alone and returns the first match; children that are not framework
// nodes are skipped.
ElfNode* ElfNode::findNodeByName(const char* name) {
    if (!name || !_children) return nullptr;
    for (auto& ref : *_children) {
        auto* node = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()));
        if (node && node->_name == name) return node;
    }
    return nullptr;
}

// Safe to repeat: an existing list is kept with its contents. Until the first call
// getTabNodeManage() returns null.
void ElfNode::setAsTabManage() {
    if (!_tabNodeManage) _tabNodeManage = autoreleased(new Array());
}

Array* ElfNode::getTabNodeManage() { return _tabNodeManage.get(); }

// ---------------------------------------------------------------- geometry

void ElfNode::setPosition(const Point& position) {
    // The centre-based value is kept apart from the engine's corner-based one. In a 200 by 100
    // parent, (10, -5) becomes (110, 45) for the engine. With no parent the value is passed on as
    // it is, and addChild() applies it again later.
    _framePosition = position;
    if (_parent) {
        const Size& ps = _parent->getContentSize();
        Sprite::setPosition(Point(ps.width * 0.5f + position.x, ps.height * 0.5f + position.y));
    } else {
        Sprite::setPosition(position);
    }
}

const Point& ElfNode::getPosition() { return _framePosition; }

void ElfNode::setContentSize(const Size& size) {
    Sprite::setContentSize(size);
    // Framework children are measured from this node's centre, which just moved.
    for (unsigned int i = 0; _children && i < _children->count(); ++i) {
        auto* child = static_cast<Node*>(_children->objectAtIndex(i));
        // Setting the same position again recomputes it from the new size: when the width grows
        // from 200 to 300, a child at x 10 moves from 110 to 160 in engine space. This needs the
        // size to be stored first.
        child->setPosition(child->getPosition());
    }
    if (auto* parent = dynamic_cast<ElfNode*>(_parent)) parent->setNeedLayout();
}

float ElfNode::getWidth() { return getContentSize().width; }
float ElfNode::getHeight() { return getContentSize().height; }
void ElfNode::setWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void ElfNode::setHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void ElfNode::setNeedLayout() {}

bool ElfNode::isTouchInSize(float x, float y) {
    Point p = convertToNodeSpace(Point(x, y));
    const Size& s = getContentSize();
    // The borders do not count: in a node 100 wide, local x 0 and 100 miss while 1 and 99 hit.
    return p.x > 0 && p.x < s.width && p.y > 0 && p.y < s.height;
}

bool ElfNode::isInClipRange(float x, float y) {
    // _clipNode is set while the node is in the tree; without a scrolling ancestor every point is
    // in range.
    return !_clipNode || NodeHelper::isScreenPosInNode(_clipNode, x, y);
}

// ---------------------------------------------------------------- children

void ElfNode::addChild(Node* child) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    addChild(child, child->getZOrder(), child->getTag());
}

void ElfNode::addChild(Node* child, int zOrder) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    addChild(child, zOrder, child->getTag());
}

void ElfNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    // Adding a child twice changes nothing, not even its z order or tag.
    if (child->getParent() == this) return;
    Sprite::addChild(child, zOrder, tag);
    // The engine refused it (it has another parent): leave it as it is.
    if (child->getParent() != this) return;
    // The child now has a parent size to measure from. Colour and opacity follow, so that it
    // matches this node without waiting for the next change.
    child->setPosition(child->getPosition());
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) {
        rgba->updateDisplayedColor(_displayedColor);
        rgba->updateDisplayedOpacity(_displayedOpacity);
    }
}

// ---------------------------------------------------------------- colour and programs

void ElfNode::setColorf(float r, float g, float b, float a) {
    // Fractions are cut off, so 0.5 gives 127. Values above 1 wrap instead of saturating: 2.0
    // gives 510, stored as 254.
    setColor(Color3B(uint8_t(truncated(r * 255.0f)), uint8_t(truncated(g * 255.0f)), uint8_t(truncated(b * 255.0f))));
    setOpacity(uint8_t(truncated(a * 255.0f) % 256));
}

void ElfNode::setColori(int r, int g, int b, int a) {
    setColor(Color3B(uint8_t(r), uint8_t(g), uint8_t(b)));
    // Wraps like the colour channels: 300 becomes 44.
    setOpacity(uint8_t(a % 256));
}

void ElfNode::setBlendMode(int src, int dst) { setBlendFunc(BlendFunc{unsigned(src), unsigned(dst)}); }

void ElfNode::setETCAlphaEnable(bool enable) {
    _etcAlpha = enable;
    updateProgram(getCurrentTexture());
}

void ElfNode::setETCAlphaDeepEnable(bool enable) {
    setETCAlphaEnable(enable);
    // Descendants receive the program but not the flag, so a later texture change on one of them
    // picks a program by its own _etcAlpha.
    giveProgramToSubtree(this, getShaderProgram());
}

void ElfNode::updateProgram(Texture2D* texture) {
    // The ETC flag wins over everything else; otherwise a node without a texture gets the program
    // that samples none.
    const char* key = _etcAlpha ? kShader_PositionTextureETCAlpha
                      : texture ? kShader_PositionTextureColor
                                : kShader_PositionColor;
    setShaderProgram(ShaderCache::getInstance()->programForKey(key));
}

// ---------------------------------------------------------------- images

void ElfNode::setResid(const char* resid) {
    _resid = resid ? resid : "nil";
    float scale = ElfResMap::getScale(_resid.c_str());
    // A reduced image is drawn by a child scaled up to make good the loss. With scale 0.5, k is 2,
    // and a 50 by 40 child gives this node a size of 100 by 80. The helper itself must skip this
    // branch: it is given the same id and would otherwise create helpers without end.
    if (!_isScaleChild && scale < 1.0f) {
        float k = 1.0f / scale;
        if (!_scaleChild) {
            ElfNode* child = ElfNode::create();
            if (!child) return;
            // Has to be set before the child's setResid() call below.
            child->_isScaleChild = true;
            child->setScale(k);
            addChild(child);
            _scaleChild = child;
        }
        _scaleChild->setResid(_resid.c_str());
        const Size& cs = _scaleChild->getContentSize();
        setContentSize(Size(cs.width * k, cs.height * k));
        _imageShown = false; // the scale child draws the image
        return;
    }
    // A reduced image shown earlier must not stay under the new one.
    if (_scaleChild) _scaleChild->setResid(nullptr);
    if (SpriteFrame* frame = load(_resid.c_str())) {
        _imageShown = true;
        setDisplayFrame2(frame);
    } else {
        // The old texture stays in place but is no longer drawn; if load() queued the node,
        // reload() can show the image later.
        _imageShown = false;
    }
}

const char* ElfNode::getResid() { return _resid.c_str(); }

// Null means either that the id is no legal picture or that the frame is not there yet. With the
// loader switched off the frame is fetched at once; otherwise the cache is tried, and on a miss
// the node is queued.
SpriteFrame* ElfNode::load(const char* resid) {
    if (!ResidHelper::isLegalPic(resid)) return nullptr;
    ElfLoader* loader = ElfLoader::shared();
    if (!loader->getLoadEnable()) return ElfResMap::getCCSpriteFrameByResid(resid, _resFrames);
    if (SpriteFrame* cached = SpriteFrameCache::getInstance()->spriteFrameByName(resid)) return cached;
    loader->addNode(this);
    return nullptr;
}

void ElfNode::reload() {
    if (_imageShown) return;
    // A reduced image is the scale child's to show; loading it here would draw it twice.
    if (_scaleChild && ElfResMap::getScale(_resid.c_str()) < 1.0f) return;
    // Asks again through load(), so a frame that is still not cached puts the node back in the
    // queue.
    if (SpriteFrame* frame = load(_resid.c_str())) {
        _imageShown = true;
        setDisplayFrame(frame);
    }
}

SpriteFrame* ElfNode::getFrameFromCache(const char* name) {
    return name ? SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
}

void ElfNode::setDisplayFrame2(SpriteFrame* frame) {
    if (!frame) return;
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    // The texture is put in place before the rectangle that refers to it. An unchanged texture
    // skips the program choice as well.
    if (texture != _texture.get()) setTexture(texture);
    _rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), _rectRotated, frame->getOriginalSize());
}

void ElfNode::setTexture(Texture2D* texture) {
    if (_batchNode) ENGINE_ASSERT(false, "ElfNoe not use batchnode!");
    if (texture == _texture.get()) return;
    _texture = texture;
    // The program follows the texture (an ETC atlas keeps its own).
    updateProgram(texture);
}

// Tells what is on show, not what is held: after a failed load _texture may still be set while
// this returns null.
Texture2D* ElfNode::getCurrentTexture() { return _imageShown ? _texture.get() : nullptr; }

// ---------------------------------------------------------------- actions, pause, update

void ElfNode::runElfAction(Action* action) {
    // Existing actions are stopped first, so the new one does not compete with them.
    stopAllActions();
    runAction(action);
}

void ElfNode::setNodePaused(bool paused) { _nodePaused = paused; }
bool ElfNode::getNodePaused() { return _nodePaused; }

void ElfNode::update(float) {}

// ---------------------------------------------------------------- lifecycle

void ElfNode::onEnter() {
    // The nearest scrolling ancestor is searched for on each entry, as the node may have been
    // moved to another parent. The search ends at the first one found, and _clipNode stays null if
    // that is not a framework node.
    _clipNode = nullptr;
    for (Node* a = _parent; a; a = a->getParent()) {
        if (dynamic_cast<IOnScroll*>(a)) {
            _clipNode = dynamic_cast<ElfNode*>(a);
            break;
        }
    }
    updateColor();
    Sprite::onEnter();
}

void ElfNode::onExit() {
    // Out of the tree the container may go away; a stale pointer must not outlive it.
    _clipNode = nullptr;
    Sprite::onExit();
}

void ElfNode::onEnterTransitionDidFinish() {
    // Children are told first, so the script event of this node comes after theirs.
    forEachChild(_children.get(), [](Node* n) { n->onEnterTransitionDidFinish(); });
    sendScriptEvent("enterTransitionFinish");
}

void ElfNode::onExitTransitionDidStart() {
    forEachChild(_children.get(), [](Node* n) { n->onExitTransitionDidStart(); });
    sendScriptEvent("exitTransitionStart");
}

// ---------------------------------------------------------------- drawing

void ElfNode::drawDebugOutline() {
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    ccLineWidth(1.0f);
    ccDrawColor4F(_debugColor.r, _debugColor.g, _debugColor.b, _debugColor.a);
    const Size& s = getContentSize();
    // The outline lies one unit outside the content: a 100 by 50 node gets a box from (-1, -1) to
    // (101, 51).
    ccDrawRect(Point(-1, -1), Point(s.width + 1, s.height + 1));
}

void ElfNode::draw() {
    // Drawn before the image and independent of it, so an empty node can still be seen when
    // debugging.
    if (_debug) drawDebugOutline();
    if (_imageShown) Sprite::draw();
}

void ElfNode::visit() { Node::visit(); }

// ---------------------------------------------------------------- batch

bool ElfNode::updateTransformForBatch(BatchDrawer* drawer, int) {
    return updateTransformForBatchRoot(drawer ? drawer->getRoot() : nullptr);
}

// Computes the quad in the space of root, whose own transform is left out. Parents must be updated
// before their children, because the hidden state and the batch transform are read from the
// parent.
bool ElfNode::updateTransformForBatchRoot(Node* root) {
    auto* parentSprite = dynamic_cast<Sprite*>(_parent);
    bool parentHidden = _parent != root && parentSprite && parentSprite->shouldBeHidden();
    if (!_visible || parentHidden) {
        // All four corners fall on one point, so the quad covers no area but keeps its place in
        // the batch. The flag passes the hidden state on to children.
        _quad.bl.vertices = _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = Vertex3F{0, 0, 0};
        _shouldBeHidden = true;
    } else {
        _shouldBeHidden = false;
        AffineTransform t = nodeToParentTransform();
        // Own transform first, then the parent's: a node moved by (10, 0) under a parent moved by
        // (5, 5) ends up at (15, 5). Directly below root nothing is added.
        if (_parent && _parent != root && parentSprite)
            t = affineTransformConcat(t, parentSprite->getTransformToBatch());
        _transformToBatch = t;
        float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
        auto corner = [&](float x, float y) {
            Point p = pointApplyAffineTransform(Point(x, y), t);
            // Depth is not transformed; each corner takes the node's vertex z.
            return Vertex3F{p.x, p.y, _vertexZ};
        };
        _quad.bl.vertices = corner(x1, y1);
        _quad.br.vertices = corner(x2, y1);
        _quad.tl.vertices = corner(x1, y2);
        _quad.tr.vertices = corner(x2, y2);
    }
    _dirty = _recursiveDirty = false;
    return true;
}

} // namespace elf
