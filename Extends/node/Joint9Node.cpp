/*
 * Assembles nine part nodes under a separate batch root, places them from their own sizes and this
 * node's size, and draws them through a batch drawer. Since the root is not a child, size, colour
 * and drawing are passed on to it by hand. After the pictures are set, updateNodeArray places the
 * parts and bindBatchDraw binds them; update repeats both once late pictures have arrived.
 */
#include "Extends/node/Joint9Node.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/utils/ResidHelper.h"

using namespace engine;

namespace elf {

Joint9Node* Joint9Node::create() {
    auto* node = new Joint9Node();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

Joint9Node::Joint9Node() : _batchRoot(ElfNode::create()), _drawer(BatchDrawer::create()) {}

Joint9Node::~Joint9Node() {
    if (_batchRoot) _batchRoot->removeAllChildrenWithCleanup(true);
}

bool Joint9Node::init() {
    if (!ElfNode::init()) return false;
    // A repeated init keeps the parts it already has.
    if (!_batchRoot || _parts[kLT]) return true;
    for (auto& part : _parts) {
        part = ElfNode::create();
        if (!part) return false;
        // The root holds the reference to the part; _parts keeps only plain pointers.
        _batchRoot->addChild(part);
    }
    return true;
}

void Joint9Node::setPartResid(Part part, const char* resid) {
    if (ElfNode* p = getPart(part)) p->setResid(resid);
}

const char* Joint9Node::getPartResid(Part part) {
    ElfNode* p = getPart(part);
    return p ? p->getResid() : nullptr;
}

bool Joint9Node::partsLoading() const {
    // A part without a legal picture name is not waited for, so an unused slot cannot hold the
    // bind pending forever.
    for (ElfNode* p : _parts)
        if (p && ResidHelper::isLegalPic(p->getResid()) && !p->getCurrentTexture()) return true;
    return false;
}

bool Joint9Node::bindBatchDraw() {
    _bindPending = partsLoading();
    return _batchRoot && _drawer && _drawer->bind(_batchRoot.get());
}

// With W 100, left 10, middle 35 and right 20, the middle's centre is (100 + 10 - 20) / 2 = 45 and
// its scale 70 / 35 = 2, so it fills 10 to 80. A middle of zero width is skipped, which avoids
// dividing by zero.
void Joint9Node::updateNodeX(float W, ElfNode* left, ElfNode* middle, ElfNode* right) {
    const float a = left->getContentSize().width, b = middle->getContentSize().width, c = right->getContentSize().width;
    left->setPosition(Point(a / 2, left->getPositionY()));
    if (b > 0) {
        middle->setPosition(Point((W + a - c) / 2, middle->getPositionY()));
        middle->setScaleX((W - a - c) / b);
    }
    right->setPosition(Point(W - c / 2, right->getPositionY()));
}

// Y grows upward, so the top part sits at H - a / 2. With H 100, top 10 and bottom 20, the middle
// is centred at 55 and fills 20 to 90.
void Joint9Node::updateNodeY(float H, ElfNode* top, ElfNode* middle, ElfNode* bottom) {
    const float a = top->getContentSize().height, b = middle->getContentSize().height, c = bottom->getContentSize().height;
    top->setPosition(Point(top->getPositionX(), H - a / 2));
    if (b > 0) {
        middle->setPosition(Point(middle->getPositionX(), (H - a + c) / 2));
        middle->setScaleY((H - a - c) / b);
    }
    bottom->setPosition(Point(bottom->getPositionX(), c / 2));
}

void Joint9Node::updateNodeArray() {
    // The size can be set before init has made the parts.
    if (!_parts[kLT]) return;
    const Size& s = getContentSize();
    updateNodeX(s.width, _parts[kLT], _parts[kMT], _parts[kRT]);
    updateNodeX(s.width, _parts[kLM], _parts[kMM], _parts[kRM]);
    updateNodeX(s.width, _parts[kLB], _parts[kMB], _parts[kRB]);
    updateNodeY(s.height, _parts[kLT], _parts[kLM], _parts[kLB]);
    updateNodeY(s.height, _parts[kMT], _parts[kMM], _parts[kMB]);
    updateNodeY(s.height, _parts[kRT], _parts[kRM], _parts[kRB]);
}

void Joint9Node::setContentSize(const Size& size) {
    ElfNode::setContentSize(size);
    updateNodeArray();
}

void Joint9Node::update(float dt) {
    ElfNode::update(dt);
    // The time-sliced loader gave the parts their pictures since the bind.
    if (_bindPending && !partsLoading()) {
        // Part sizes come from their pictures, so the parts are placed again before the new bind,
        // which also clears the pending flag.
        updateNodeArray();
        bindBatchDraw();
    }
}

void Joint9Node::draw() {
    if (_debug) drawDebugOutline();
    if (_drawer) _drawer->draw();
}

void Joint9Node::updateColor() {
    ElfNode::updateColor();
    if (_batchRoot) {
        _batchRoot->updateDisplayedColor(_displayedColor);
        _batchRoot->updateDisplayedOpacity(_displayedOpacity);
    }
}

} // namespace elf
