/*
 * Converts finger movement around the anchor into rotation of the node. A down, or a first move
 * inside the node, grabs it; later moves add the change in angle, and the release picks the
 * nearest stop and runs a snap to it. The snap carries a tag so that the next grab can stop it.
 */
#include "Extends/EventDecode/RotateEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionMotion.h"
#include <cmath>

using namespace engine;

namespace elf {

RotateEventDecoder* RotateEventDecoder::create() { return autoreleased(new RotateEventDecoder()); }

float RotateEventDecoder::normalize(float r) {
    // Infinity would keep the loops below running forever and NaN would slip through both, so
    // either becomes 0. Otherwise 270 gives -90, and 180 gives -180.
    if (!std::isfinite(r)) return 0;
    while (r < -180.0f) r += 360.0f;
    while (r >= 180.0f) r -= 360.0f;
    return r;
}

bool RotateEventDecoder::onTouchDwon(float x, float y) {
    if (!_delegateNode || !_delegateNode->isTouchInSize(x, y)) return false;
    _delegateNode->stopActionByTag(kSnapActionTag);
    _lastPoint = _delegateNode->convertToNodeSpace(Point(x, y));
    _selelced = true;
    return true;
}

bool RotateEventDecoder::onTouchMove(float x, float y, float, float) {
    // A finger that slides in without a down on the node grabs it here; this report sets the
    // starting point and turns nothing.
    if (!_selelced) return onTouchDwon(x, y);
    ElfNode* node = _delegateNode;
    if (!node) return false;
    const Point p = node->convertToNodeSpace(Point(x, y));
    const Size& s = node->getContentSize();
    // Outside the node, or exactly on its edge, the report is not claimed, but the grab stays and
    // the finger may come back.
    if (!(p.x > 0 && p.x < s.width && p.y > 0 && p.y < s.height)) return false;
    _currentPoint = p;
    const Point& a = node->getAnchorPoint();
    const Point c(s.width * a.x, s.height * a.y);
    const double a0 = std::atan2(_lastPoint.y - c.y, _lastPoint.x - c.x);
    const double a1 = std::atan2(p.y - c.y, p.x - c.x);
    float delta = float(-(a1 - a0) * 180.0 / M_PI);
    // Going from 179 to -179 degrees gives a delta of 358, which is dropped here.
    if (delta > 10 || delta < -10) delta = 0;
    float r = normalize(node->getRotation()) + delta;
    if (r > _maxRotate)
        r = _maxRotate;
    else if (r < _minRotate)
        r = _minRotate;
    RefPtr<ElfNode> keep(node); // setRotation may reach script code
    node->setRotation(r);
    _lastPoint = p;
    return true;
}

int RotateEventDecoder::findNearIndex(float r) {
    r = normalize(r);
    double best = 360000.0;
    int index = 0;
    for (size_t i = 0; i < _stayRotates.size(); ++i) {
        const double d = std::fabs(double(r) - double(_stayRotates[i]));
        if (d < best) {
            best = d;
            index = int(i);
        }
    }
    return index;
}

bool RotateEventDecoder::onTouchUp(float, float) {
    if (_selelced && _delegateNode) {
        ElfNode* node = _delegateNode;
        const float r = normalize(node->getRotation());
        const int i = findNearIndex(r);
        // findNearIndex() also answers 0 for an empty list, so the index must be checked before it
        // is used.
        if (i >= 0 && size_t(i) < _stayRotates.size()) {
            // The action turns by a difference: at 80 with a stop at 90 it turns by 10.
            Action* snap = EaseBackInOut::create(RotateBy::create(_animateTime, _stayRotates[size_t(i)] - r));
            snap->setTag(kSnapActionTag);
            node->runAction(snap);
        }
        _stayIndex = i;
    }
    _selelced = false;
    return false;
}

void RotateEventDecoder::setStayIndex(int index) {
    _stayIndex = index;
    if (_delegateNode && index >= 0 && size_t(index) < _stayRotates.size())
        _delegateNode->setRotation(_stayRotates[size_t(index)]);
}

void RotateEventDecoder::reset() {
    BasicEventDecoder::reset();
    _selelced = false;
}

} // namespace elf
