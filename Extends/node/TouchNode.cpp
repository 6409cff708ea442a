/*
 * Connects a node to the touch dispatcher and lets a decoder interpret what arrives. Entering the
 * scene registers the node and caches its handler, reports then pass through the decoder and the
 * penetrate test, and leaving unregisters it and drops the cache. In dynamic mode each visit also
 * takes a new priority from a static counter shared by all touch nodes.
 */
#include "Extends/node/TouchNode.h"
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/utils/GeometryHelper.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchHandler.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace elf {

bool TouchNode::sDynamicPriority = false;
int TouchNode::sStaticTouchPriority = 0;

TouchNode* TouchNode::create() {
    auto* node = new TouchNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

TouchNode::TouchNode() = default;

TouchNode::~TouchNode() {
    // The decoder may outlive the node, so its pointer back is cleared.
    if (_eventDecoder) _eventDecoder->setDelegateNode(nullptr);
}

// A touch node without a decoder takes nothing.
bool TouchNode::elfTouchBegan(Touch* touch, Event* event) {
    // The local reference keeps the decoder alive if handling the touch replaces it on this node;
    // the three methods below do the same.
    RefPtr<BasicEventDecoder> d = _eventDecoder;
    return d && answer(d->elfTouchBegan(touch, event));
}

bool TouchNode::elfTouchMoved(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d = _eventDecoder;
    return d && answer(d->elfTouchMoved(touch, event));
}

bool TouchNode::elfTouchEnded(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d = _eventDecoder;
    return d && answer(d->elfTouchEnded(touch, event));
}

bool TouchNode::elfTouchCancelled(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d = _eventDecoder;
    return d && answer(d->elfTouchCancelled(touch, event));
}

// A replaced decoder keeps pointing here: nodes that hold a second decoder of
// their own go on driving it with this node.
void TouchNode::setEventDecoder(BasicEventDecoder* decoder) {
    _eventDecoder = decoder;
    if (decoder) decoder->setDelegateNode(this);
}

BasicEventDecoder* TouchNode::getEventDecoder() { return _eventDecoder.get(); }

void TouchNode::addTouchBoundPoint(float x, float y) { _touchBounds.emplace_back(x, y); }

// Takes a point in world space and tests it in the node's own. The rectangle's edges do not count:
// in a node of 100 by 40, x = 100 is outside. In polygon mode the point is first made relative to
// the centre, so local (70, 30) is tested as (20, 10).
bool TouchNode::isTouchInSize(float x, float y) {
    Point p = convertToNodeSpace(Point(x, y));
    const Size& size = getContentSize();
    if (!_useTouchBounds) return p.x > 0 && p.x < size.width && p.y > 0 && p.y < size.height;
    p.x -= size.width * 0.5f;
    p.y -= size.height * 0.5f;
    return GeometryHelper::PtInPolygon(p, _touchBounds.data(), int(_touchBounds.size()));
}

void TouchNode::setTouchEnable(bool enable) {
    if (_eventDecoder) _eventDecoder->setTouchEnable(enable);
}

bool TouchNode::getTouchEnable() { return _eventDecoder && _eventDecoder->getTouchEnable(); }

ElfTouchHandler* TouchNode::registerElfDelegate(TouchDelegate* delegate, int priority) {
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher())
        return dispatcher->addElfDelegate(delegate, priority);
    return nullptr;
}

void TouchNode::unregisterElfDelegate(TouchDelegate* delegate) {
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) dispatcher->removeDelegate(delegate);
}

void TouchNode::onEnter() {
    // Registers with the priority held at this moment; a later setPriorityLevel does not reach the
    // handler by itself.
    _handler = registerElfDelegate(this, _priorityLevel);
    ElfNode::onEnter();
}

void TouchNode::onExit() {
    unregisterElfDelegate(this);
    // Unregistering ends the handler's life in the dispatcher, so the cached pointer must go with
    // it.
    _handler = nullptr;
    ElfNode::onExit();
}

void TouchNode::takeDynamicPriority(TouchDelegate* delegate, Node* node, int& priority, ElfTouchHandler*& handler) {
    // The number is used up even without a dispatcher or handler. From a counter at 0, three nodes
    // visited in turn get 0, -1 and -2.
    priority = sStaticTouchPriority--;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (!dispatcher) return;
    // Only a node in the running scene may look itself up: the dispatcher
    // drops its handler on exit and a cached one would dangle.
    if (!handler && node->isRunning()) handler = dispatcher->findElfHandler(delegate);
    // While the draw order stays the same from frame to frame, the numbers repeat and no new sort
    // is asked for.
    if (handler && handler->getPriority() != priority) {
        handler->setPriority(priority);
        dispatcher->setResortFlag(true);
    }
}

void TouchNode::takeDynamicPriority() { takeDynamicPriority(this, this, _priorityLevel, _handler); }

void TouchNode::visit() {
    // Must come before the base visit: touch nodes visited inside it then get lower numbers and
    // are asked before this one.
    if (sDynamicPriority) takeDynamicPriority();
    ElfNode::visit();
}

} // namespace elf
