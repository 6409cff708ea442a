#include "Extends/node/ElfDelegateNode.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

ElfDelegateNode* ElfDelegateNode::create() {
    auto* node = new ElfDelegateNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

ElfDelegateNode::ElfDelegateNode() = default;

ElfDelegateNode::~ElfDelegateNode() {
    // The delegate is this node's own (a label's text sprite, a nine-slice
    // sprite): its parts go with it.
    if (_delegate) _delegate->removeAllChildrenWithCleanup(true);
    _delegate = nullptr;
}

bool ElfDelegateNode::wouldRecurse(Node* node) const {
    for (const Node* n = this; n; n = n->getParent())
        if (n == node) return true;
    return false;
}

bool ElfDelegateNode::storeDelegate(Node* node) {
    if (node && wouldRecurse(node)) {
        log("ElfDelegateNode: a node cannot draw itself or an ancestor as its delegate");
        return false;
    }
    _delegate = node; // retains the new one before the old one goes
    return true;
}

void ElfDelegateNode::setDelegateNode(Node* node) {
    if (!storeDelegate(node) || !node) return;
    node->setPosition(Point(0, 0));
    node->setAnchorPoint(Point(0, 0));
}

void ElfDelegateNode::updateDelegateNodeContentSize() {
    if (_delegate) ElfNode::setContentSize(_delegate->getContentSize());
}

void ElfDelegateNode::setResid(const char*) {}

void ElfDelegateNode::setAnchorPoint(const Point& anchor) { ElfNode::setAnchorPoint(anchor); }

void ElfDelegateNode::setContentSize(const Size& size) {
    if (_delegate) _delegate->setContentSize(size);
    ElfNode::setContentSize(size);
}

const Size& ElfDelegateNode::getContentSize() const {
    return _delegate ? _delegate->getContentSize() : ElfNode::getContentSize();
}

void ElfDelegateNode::updateColor() {
    ElfNode::updateColor();
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(_delegate.get())) {
        rgba->setCascadeColorEnabled(true);
        rgba->setCascadeOpacityEnabled(true);
        rgba->updateDisplayedColor(_displayedColor);
        rgba->updateDisplayedOpacity(_displayedOpacity);
    }
}

void ElfDelegateNode::draw() {
    if (_debug) drawDebugOutline();
    if (!_delegate || _drawing) return;
    // The tree may have changed since the delegate was set: a delegate that
    // became an ancestor would draw this node again without end.
    if (wouldRecurse(_delegate.get())) return;
    RefPtr<Node> keep = _delegate; // a script called from the delegate's visit may replace it
    _drawing = true;
    keep->visit();
    _drawing = false;
}

} // namespace elf
