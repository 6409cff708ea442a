/*
 * Sizes a clipped panel from a percentage and animates that percentage between a start and an end
 * value. setShow, setHide and setToggle only choose the end values and start or stop _clock;
 * update advances the clock, and setPercentage passes each value to refresh, which sets the
 * content size. A negative _clock means no animation is running.
 */
#include "Extends/node/PullDownNode.h"
#include "Extends/action/InterHelper.h"
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Array.h"
#include <algorithm>

using namespace engine;

namespace elf {

namespace {
struct ModeShape {
    Point anchor, axes;
};
// Indexed by mode: the anchor names the edge that stays put, and the axes hold 1 for each
// direction that shrinks.
const ModeShape kModes[7] = {
    {Point(0.5f, 1), Point(0, 1)},    {Point(0.5f, 0), Point(0, 1)},    {Point(0, 0.5f), Point(1, 0)},
    {Point(1, 0.5f), Point(1, 0)},    {Point(0.5f, 0.5f), Point(1, 0)}, {Point(0.5f, 0.5f), Point(0, 1)},
    {Point(0.5f, 0.5f), Point(1, 1)},
};
} // namespace

PullDownNode* PullDownNode::create() {
    auto* node = new PullDownNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

PullDownNode::PullDownNode() : _interType(&InterHelper::Viscous) {}

bool PullDownNode::init() {
    if (!ElfNode::init()) return false;
    // Matches mode 0, which is already current at construction: setPullDowmMode(0) returns early
    // and would not set this anchor.
    setAnchorPoint(Point(0.5f, 1));
    return true;
}

void PullDownNode::refresh() {
    // The share still closed. At 25 percent it is 0.75, so a 100 by 200 panel with axes (0, 1)
    // becomes 100 by 50.
    const float a = 1 - _percentage / 100;
    const float W = _originalSize.x, H = _originalSize.y;
    setContentSize(Size(W - W * _axes.x * a, H - H * _axes.y * a));
}

void PullDownNode::setPercentage(float percentage) {
    _percentage = percentage;
    refresh();
}

void PullDownNode::setOriginalSize(const Point& size) {
    _originalSize = size;
    refresh();
}

void PullDownNode::setPullDowmMode(int mode) {
    if (mode == _pullDowmMode) return;
    _pullDowmMode = mode;
    if (mode >= 0 && mode <= 6) {
        setAnchorPoint(kModes[mode].anchor);
        _axes = kModes[mode].axes;
    }
    refresh();
}

void PullDownNode::setInterType(const Interpolator* interpolator) {
    _interType = interpolator ? interpolator : &InterHelper::Linear;
}

void PullDownNode::setAnimateLife(float seconds) {
    if (seconds > 0) _animateLife = seconds;
}

// Converts the minimum length to a percentage of the side that the mode moves: 20 of a height of
// 200 gives 10. A zero side gives 0 instead of a division by zero.
float PullDownNode::getMinPercentage() {
    switch (_pullDowmMode) {
    case 0:
    case 1:
    case 5: return _originalSize.y != 0 ? _minLength * 100.0f / _originalSize.y : 0;
    case 2:
    case 3:
    case 4:
    case 6: return _originalSize.x != 0 ? _minLength * 100.0f / _originalSize.x : 0;
    default: return 0;
    }
}

void PullDownNode::setShow(bool animated) {
    if (animated) {
        _clock = 0;
        _percentageStart = _percentage;
        _percentageEnd = 100;
    } else {
        _clock = -1;
        _percentageEnd = 100;
        setPercentage(100);
    }
    setVisible(true);
}

void PullDownNode::setHide(bool animated) {
    if (animated) {
        _clock = 0;
        _percentageStart = _percentage;
        _percentageEnd = getMinPercentage();
    } else {
        _clock = -1;
        _percentageEnd = getMinPercentage();
        setPercentage(_percentageEnd);
        setVisible(false);
    }
}

void PullDownNode::setToggle(bool animated) {
    if (!animated) {
        if (_percentageEnd > 50)
            setHide(false);
        else
            setShow(false);
        return;
    }
    const float minimum = getMinPercentage();
    _clock = 0;
    _percentageStart = _percentage > minimum ? _percentage : minimum;
    // Turns on the current target, not the current size, so a toggle halfway through opening sends
    // the panel back from where it stands.
    _percentageEnd = _percentageEnd > 50 ? minimum : 100;
    setVisible(true);
}

void PullDownNode::update(float dt) {
    ElfNode::update(dt);
    if (_clock >= 0) {
        if (_clock < _animateLife) {
            _clock += dt;
            const float t = std::min(1.0f, _clock / _animateLife);
            const float v = _interType->getInterpolation(t);
            setPercentage(v * _percentageEnd + (1 - v) * _percentageStart);
        } else {
            // Runs on the update after the life is used up: it lands on the exact end value, stops
            // the clock and hides a panel that closed to its minimum.
            setPercentage(_percentageEnd);
            _clock = -1;
            if (_percentageEnd <= getMinPercentage()) setVisible(false);
        }
    }
    // Children stay pinned to the fixed edge.
    const Point& anchor = getAnchorPoint();
    const Size& size = getContentSize();
    // The middle of the fixed edge, measured from the panel's centre: anchor (0.5, 1) and size 100
    // by 50 give (0, 25).
    const Point pinned((anchor.x - 0.5f) * size.width, (anchor.y - 0.5f) * size.height);
    if (!getChildren()) return;
    if (!_walk) _walk = autoreleased(new Array());
    RefPtr<Array> children = _walk;
    children->removeAllObjects();
    children->addObjectsFromArray(getChildren());
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<Node*>(children->objectAtIndex(i));
        child->setAnchorPoint(anchor);
        child->setPosition(pinned);
    }
    // Emptied so that the reused array does not keep removed children alive until the next frame.
    children->removeAllObjects();
}

bool PullDownNode::isInClipSize(float x, float y) { return NodeHelper::isScreenPosInNode(this, x, y); }

void PullDownNode::drawBefore() { ClipHelper::pushScissor(this); }

void PullDownNode::drawAfter() { ClipHelper::popScissor(); }

void PullDownNode::visit() {
    if (!isVisible()) return;
    RefPtr<PullDownNode> keep(this);
    drawBefore();
    ElfNode::visit();
    drawAfter();
}

} // namespace elf
