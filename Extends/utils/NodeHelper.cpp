/*
 * Gives scripts one set of static calls that work on any node, with null nodes, missing children
 * and children of the wrong class ignored. Child setters go through getChildByIndex; those that
 * need a sprite also go through a dynamic_cast. The engine tag is shared state: the user tag sits
 * in its low bits and the touch flags above, so each tag function masks off what it must not
 * disturb. Touch and visibility answers come from walking up the parents, and position functions
 * convert between world space and offsets from the parent's centre.
 */
#include "Extends/utils/NodeHelper.h"
#include "Extends/node/particle/ParticleNode.h"
#include "Extends/node/TabNode.h"
#include "Extends/node/MapNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/BarNode.h"
#include "Extends/node/ButtonNode.h"
#include "Extends/node/text/TextNode.h"
#include "Extends/node/ElfNode.h"
#include "Extends/node/LayoutNode.h"
#include "Extends/utils/IClipable.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "Extends/node/text/ElfEditBox.h"
#include <climits>
#include <cmath>

using namespace engine;

namespace elf {

// Float to int the way a C cast truncates, without the undefined overflow.
static int truncated(float v) {
    // NaN is the one value unequal to itself; it becomes 0.
    if (!(v == v)) return 0;
    // float(INT_MAX) rounds up to 2147483648, which an int cannot hold, so the test must be >= and
    // not >.
    if (v >= float(INT_MAX)) return INT_MAX;
    if (v <= float(INT_MIN)) return INT_MIN;
    return int(v);
}

// Maps 0..1 to 0..255, dropping the fraction: 0.5 gives 127.5 and so 127. Values outside that
// range wrap instead of clamping: 2.0 gives 510, stored as 254.
static uint8_t byteOf(float unit) { return uint8_t(truncated(unit * 255.0f) % 256); }

Node* NodeHelper::getChildByIndex(Node* node, int index) {
    // The sign is tested before the cast, since -1 as unsigned would be a huge index. The count
    // test also keeps getChildren() from being used on a node without children, where even index 0
    // fails.
    if (!node || index < 0 || unsigned(index) >= node->getChildrenCount()) return nullptr;
    return static_cast<Node*>(node->getChildren()->objectAtIndex(unsigned(index)));
}

void NodeHelper::setChildVisible(Node* node, int index, bool visible) {
    if (Node* c = getChildByIndex(node, index)) c->setVisible(visible);
}

void NodeHelper::setChildCenter(Node* node, int index, float x, float y) {
    if (Node* c = getChildByIndex(node, index)) c->setPosition(Point(x, y));
}

void NodeHelper::setChildScale(Node* node, int index, float sx, float sy) {
    if (Node* c = getChildByIndex(node, index)) {
        c->setScaleX(sx);
        c->setScaleY(sy);
    }
}

void NodeHelper::setChildRotate(Node* node, int index, float degrees) {
    if (Node* c = getChildByIndex(node, index)) c->setRotation(degrees);
}

void NodeHelper::setChildAnchor(Node* node, int index, float x, float y) {
    if (Node* c = getChildByIndex(node, index)) c->setAnchorPoint(Point(x, y));
}

void NodeHelper::setChildSize(Node* node, int index, float width, float height) {
    if (Node* c = getChildByIndex(node, index)) c->setContentSize(Size(width, height));
}

// Null for a missing child as well as for one that is not a Sprite, because dynamic_cast passes
// null through; the callers need only one test.
static Sprite* spriteChild(Node* node, int index) {
    return dynamic_cast<Sprite*>(NodeHelper::getChildByIndex(node, index));
}

void NodeHelper::setChildAlpha(Node* node, int index, float alpha) {
    if (Sprite* s = spriteChild(node, index)) s->setOpacity(byteOf(alpha));
}

void NodeHelper::setChildBlendFunc(Node* node, int index, int src, int dst) {
    if (Sprite* s = spriteChild(node, index)) s->setBlendFunc(BlendFunc{unsigned(src), unsigned(dst)});
}

void NodeHelper::setChildColor(Node* node, int index, float r, float g, float b, float a) {
    if (Sprite* s = spriteChild(node, index)) {
        s->setOpacity(byteOf(a));
        s->setColor(Color3B(byteOf(r), byteOf(g), byteOf(b)));
    }
}

// Looks for a sprite frame of that name first and falls back to loading an image file of the same
// name. If neither exists, the sprite keeps the frame it had.
void NodeHelper::setChildResid(Node* node, int index, const char* name) {
    Sprite* s = spriteChild(node, index);
    if (!s || !name) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache->spriteFrameByName(name);
    if (!frame) {
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        if (!texture) return;
        Rect rect;
        // The new frame covers the whole texture.
        rect.size = texture->getContentSize();
        frame = SpriteFrame::createWithTexture(texture, rect);
        // Registered under the name, so the next call with it finds the frame in the cache and
        // skips the texture step.
        cache->addSpriteFrame(frame, name);
    }
    s->setDisplayFrame(frame);
}

void NodeHelper::setChildText(Node* node, int index, const char* text) {
    if (!text) return;
    if (auto* label = dynamic_cast<TextNode*>(getChildByIndex(node, index))) label->setString(text);
}

// These conversions check the class at run time, so objects of derived classes pass too.
// dynamic_cast needs the full class definitions, which is why the node headers are included here
// while the header only declares the names.
Node* NodeHelper::toCCNode(Ref* object) { return dynamic_cast<Node*>(object); }
Sprite* NodeHelper::toCCSprite(Node* node) { return dynamic_cast<Sprite*>(node); }
Scene* NodeHelper::toCCScene(Node* node) { return dynamic_cast<Scene*>(node); }
ElfNode* NodeHelper::toElfNode(Node* node) { return dynamic_cast<ElfNode*>(node); }
ButtonNode* NodeHelper::toButtonNode(Node* node) { return dynamic_cast<ButtonNode*>(node); }
LayoutNode* NodeHelper::toLayoutNode(Node* node) { return dynamic_cast<LayoutNode*>(node); }
TextNode* NodeHelper::toTextNode(Node* node) { return dynamic_cast<TextNode*>(node); }

// Classes still to arrive convert nothing yet.
MapNode* NodeHelper::toMapNode(Node* node) { return dynamic_cast<MapNode*>(node); }
ListNode* NodeHelper::toListNode(Node* node) { return dynamic_cast<ListNode*>(node); }
ParticleNode* NodeHelper::toParticleNode(Node* node) { return dynamic_cast<ParticleNode*>(node); }
TabNode* NodeHelper::toTabNode(Node* node) { return dynamic_cast<TabNode*>(node); }
BarNode* NodeHelper::toBarNode(Node* node) { return dynamic_cast<BarNode*>(node); }
ElfEditBox* NodeHelper::toInputTextNode(Node* node) { return dynamic_cast<ElfEditBox*>(node); }

// Replaces the user tag and keeps the flags: old tag 0x20005 with new tag 7 gives 0x20007. The tag
// must lie in 0..kUserTagMask, because the flags are added to it and a larger value would carry
// into their bits.
void NodeHelper::setNodeTag(Node* node, int tag) {
    if (!node) return;
    int old = node->getTag();
    // A negative tag such as -1 has its high bits set, which would read as flags nobody set; it
    // counts as having none.
    int flags = old < 0 ? 0 : (old & ~kUserTagMask);
    node->setTag(tag + flags);
}

int NodeHelper::getNodeTag(Node* node) { return node ? node->getTag() & kUserTagMask : -1; }

// Searches direct children only and returns the first match in child order. The invalid tag is
// refused before anything else.
Node* NodeHelper::getChildByTag(Node* node, int tag) {
    if (tag == kNodeTagInvalid) {
        ENGINE_ASSERT(false, "Invalid tag");
        return nullptr;
    }
    if (!node || node->getChildrenCount() == 0) return nullptr;
    for (auto& ref : *node->getChildren()) {
        auto* child = static_cast<Node*>(ref.get());
        // Only the three touch flags are ignored in the comparison, so a child tagged 0x20005 is
        // found by tag 5.
        if ((child->getTag() & ~kTouchFlagMask) == tag) return child;
    }
    return nullptr;
}

// A negative tag holds no flags: it counts as 0 when a flag changes.
static void changeFlag(Node* node, int flag, bool on) {
    if (!node) return;
    int tag = node->getTag() < 0 ? 0 : node->getTag();
    node->setTag(on ? (tag | flag) : (tag & ~flag));
}

// Negative tags are excluded, as in changeFlag, since their set bits are not flags. With several
// flags joined in one argument, any one of them is enough.
static bool hasFlag(Node* node, int flag) { return node && node->getTag() > 0 && (node->getTag() & flag); }

// The stored bit means "not touchable", hence the negation: a tag without flags is touchable, and
// setTouchable(node, false) turns tag 5 into 0x20005.
void NodeHelper::setTouchable(Node* node, bool touchable) { changeFlag(node, kNotTouchableFlag, !touchable); }
void NodeHelper::setTouchLocked(Node* node, bool locked) { changeFlag(node, kTouchLockedFlag, locked); }
bool NodeHelper::getTouchLocked(Node* node) { return hasFlag(node, kTouchLockedFlag); }
void NodeHelper::setTouchableAnyWay(Node* node, bool anyWay) { changeFlag(node, kTouchableAnyWayFlag, anyWay); }
bool NodeHelper::getTouchableAnyWay(Node* node) { return hasFlag(node, kTouchableAnyWayFlag); }

// Walks from the node to the root and stops at the first obstacle. Once a node with the any-way
// flag is met, the blocking flags of that node and its ancestors no longer count; a blocked node
// below it has already ended the walk.
static bool realTouchable(Node* node, bool atPoint, float x, float y) {
    if (!node) return false;
    bool anyWay = false;
    for (Node* n = node; n; n = n->getParent()) {
        // Must come before the blocking test, so that a node carrying both kinds of flag exempts
        // itself.
        if (hasFlag(n, NodeHelper::kTouchableAnyWayFlag)) anyWay = true;
        // Visibility is tested whatever anyWay says: a hidden ancestor stops touches even for an
        // any-way node.
        if (!n->isVisible()) return false;
        if (!anyWay && hasFlag(n, NodeHelper::kNotTouchableFlag | NodeHelper::kTouchLockedFlag)) return false;
        if (atPoint)
            if (auto* clip = dynamic_cast<IClipable*>(n))
                if (!clip->isInClipSize(x, y)) return false;
    }
    return true;
}

bool NodeHelper::isRealTouchable(Node* node) { return realTouchable(node, false, 0, 0); }
bool NodeHelper::isRealTouchable(Node* node, float x, float y) { return realTouchable(node, true, x, y); }

bool NodeHelper::isRealeVisible(Node* node) {
    if (!node) return false;
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Point NodeHelper::getPositionInScreen(Node* node) {
    if (!node) return Point();
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

void NodeHelper::setPositionInScreen(Node* node, const Point& position) {
    if (!node || !node->getParent()) return;
    Node* parent = node->getParent();
    // A parent chain scaled to nothing has no inverse: keep the old position
    // rather than give the node a made-up one.
    AffineTransform world = parent->nodeToWorldTransform();
    // The determinant of the 2x2 part is 0 when, for example, an ancestor has scale 0; the inverse
    // would divide by it.
    const float det = world.a * world.d - world.b * world.c;
    Point local = parent->convertToNodeSpace(position);
    if (det == 0 || !std::isfinite(det) || !std::isfinite(local.x) || !std::isfinite(local.y)) {
        log("setPositionInScreen: the parent's space cannot be inverted, position left unchanged");
        return;
    }
    const Size& ps = parent->getContentSize();
    // Positions count from the parent's centre, while node space starts at its corner. In a 200 x
    // 100 parent, local (150, 80) becomes position (50, 30).
    node->setPosition(Point(local.x - ps.width * 0.5f, local.y - ps.height * 0.5f));
}

Point NodeHelper::getPositionInScene(Node* node) {
    if (!node || !node->getParent()) return Point();
    Node* parent = node->getParent();
    const Size& ps = parent->getContentSize();
    Point p = node->getPosition();
    // The reverse shift of setPositionInScreen: position (50, 30) in a 200 x 100 parent is local
    // (150, 80), which then goes to world space.
    return parent->convertToWorldSpace(Point(p.x + ps.width * 0.5f, p.y + ps.height * 0.5f));
}

bool NodeHelper::isScreenPosInNode(Node* node, float x, float y) {
    if (!node) return false;
    // Testing in the node's own space lets the plain size comparison hold for rotated or scaled
    // nodes. Points exactly on an edge are outside, so a node of zero size contains nothing.
    Point p = node->convertToNodeSpace(Point(x, y));
    const Size& s = node->getContentSize();
    return p.x > 0 && p.x < s.width && p.y > 0 && p.y < s.height;
}

} // namespace elf
