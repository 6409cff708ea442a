/*
 * Draws one row or column of pictures repeatedly to form a moving ribbon. The pictures live in a
 * layout node outside the tree, which is why this code lays it out, positions it and visits it by
 * hand. Updating moves the inner value on without wrapping it; drawing reduces it to one drawer
 * length and places the copies.
 */
#include "Extends/node/TrainNode.h"
#include <cmath>

using namespace engine;

namespace elf {

TrainNode* TrainNode::create() {
    auto* node = new TrainNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

TrainNode::TrainNode() : _drawer(LinearLayoutNode::create()) {}

TrainNode::~TrainNode() = default;

void TrainNode::setOrientation(int orientation) {
    if (_drawer) _drawer->setOrientation(orientation);
}

int TrainNode::getOrientation() const { return _drawer ? _drawer->getOrientation() : 0; }

void TrainNode::addResid(const char* resid) {
    if (!_drawer) return;
    ElfNode* picture = ElfNode::create();
    if (!picture) return;
    picture->setResid(resid);
    _drawer->addChild(picture);
    // The new length is needed at the next draw, as it sets the distance between copies.
    _drawer->layout();
}

void TrainNode::cleanResids() {
    if (!_drawer) return;
    _drawer->removeAllChildrenWithCleanup(true);
    _drawer->layout();
}

// Does nothing on purpose of the override: the ribbon takes its pictures through addResid, not as
// one image of its own.
void TrainNode::setResid(const char*) {}

void TrainNode::update(float dt) {
    ClipNode::update(dt);
    _innerValue += dt * _speed;
    // The drawer is not in the tree, so the walk does not reach it: a picture
    // that arrived from the time-sliced loader resized it.
    if (_drawer && _drawer->getNeedLayout()) _drawer->layout();
}

void TrainNode::draw() {
    if (_debug) drawDebugOutline();
    drawByValueAndOrientation(_innerValue, getOrientation());
}

void TrainNode::drawByValueAndOrientation(float value, int orientation) {
    if (!_drawer) return;
    const bool horizontal = orientation == 0 || orientation == 2;
    const Size& drawerSize = _drawer->getContentSize();
    const Size& own = getContentSize();
    const double L = horizontal ? drawerSize.width : drawerSize.height;
    const double S = horizontal ? own.width : own.height;
    // A length of zero or NaN would keep the loop below from ever coming to an end.
    if (!(L > 0) || !std::isfinite(L) || !std::isfinite(S)) return;
    // The remainder keeps the sign of the value, so a negative one is lifted into range: with L =
    // 40, -10 becomes 30.
    double b = std::fmod(double(value), L);
    if (!std::isfinite(b)) return;
    while (b < 0) b += L;
    // Measured from the node's centre, so the copies cover it from edge to edge.
    const double offset = b + S / 2 - L / 2;
    Point at = horizontal ? Point(float(own.width / 2 + offset), own.height / 2)
                          : Point(own.width / 2, float(own.height / 2 + offset));
    RefPtr<LinearLayoutNode> drawer = _drawer;
    // Here d is the far edge of the next copy. With S = 100, L = 40 and value 50, b is 10 and d
    // runs 110, 70, 30: copies centred at 90, 50 and 10 cover -10 to 110.
    for (double d = S + b; d > 0; d -= L) {
        drawer->setPosition(at);
        drawer->visit();
        if (horizontal) at.x -= float(L);
        else at.y -= float(L);
    }
}

} // namespace elf
