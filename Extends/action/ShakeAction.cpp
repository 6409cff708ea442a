#include "Extends/action/ShakeAction.h"
#include "app/SystemHelper.h"
#include "engine/scene/Node.h"
#include <cmath>

using namespace engine;

namespace elf {

ShakeAction* ShakeAction::create(float duration, float amplitude, float interval) {
    auto* a = new ShakeAction();
    if (a->initWithDuration(duration, amplitude, interval)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool ShakeAction::initWithDuration(float duration, float amplitude, float interval) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _amplitude = amplitude;
    _interval = interval;
    return true;
}

ShakeAction* ShakeAction::copy() { return create(_duration, _amplitude, _interval); }

void ShakeAction::step(float dt) {
    ActionInterval::step(dt);
    _accumulated += dt;
}

void ShakeAction::update(float) {
    if (!_target || !(_accumulated > _interval)) return;
    Point p = _target->getPosition();
    p.x -= _offsetX;
    p.y -= _offsetY;
    _offsetX = (SystemHelper::random() - 0.5f) * _amplitude;
    _offsetY = (SystemHelper::random() - 0.5f) * _amplitude;
    _target->setPosition(Point(p.x + _offsetX, p.y + _offsetY));
    // Whole intervals are taken off, so jumps keep to the interval on average
    // whatever the frame rate (fmod: a tiny interval would never be subtracted
    // away). Without a positive interval every step jumps.
    if (_interval > 0) {
        _accumulated = std::fmod(_accumulated, _interval);
    } else {
        _accumulated = 0;
    }
}

void ShakeAction::stop() {
    if (_target) {
        Point p = _target->getPosition();
        _target->setPosition(Point(p.x - _offsetX, p.y - _offsetY));
    }
    _offsetX = _offsetY = 0;
    _accumulated = 0;
    ActionInterval::stop();
}

} // namespace elf
