/*
 * Records a finger's positions in view points and converts them through the Director when they are
 * read.
 */
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _prevPoint = _point;
    _point = Point(x, y);
    // On the first call the previous point equals the current one, so the first delta is zero;
    // later calls leave the start point alone.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

Point Touch::getLocation() const { return Director::getInstance()->convertToGL(_point); }
Point Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }
Point Touch::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }
Point Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

} // namespace engine
