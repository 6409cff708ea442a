/*
 * Keeps a list of animation actions, tagged by status, and lets update drive them along with the
 * tint and the shake. setBlink and setShake load timers and amounts that update uses up; a time
 * left below zero means the effect is off. The shake offset is remembered, so it can be taken out
 * of the position before the next one goes in. setStatus and addAnimation choose the action that
 * update steps.
 */
#include "Extends/node/animate/MultiAnimateNode.h"
#include "Extends/action/ElfAnimateAction.h"
#include "app/SystemHelper.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace elf {

MultiAnimateNode* MultiAnimateNode::create() {
    auto* n = new MultiAnimateNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

MultiAnimateNode::MultiAnimateNode() : _animations(autoreleased(new Array())) {}

void MultiAnimateNode::setBlink(float r, float g, float b, float maxAlpha, float duration) {
    _blinkColor.r = r;
    _blinkColor.g = g;
    _blinkColor.b = b;
    _blinkMaxAlpha = maxAlpha;
    _blinkDuration = duration;
    _blinkTimeLeft = duration;
}

void MultiAnimateNode::moveBy(const Point& d) {
    const Point& p = getPosition();
    setPosition(Point(p.x + d.x, p.y + d.y));
}

void MultiAnimateNode::setShake(float amplitude, float interval, float duration) {
    _shakeTimer = 0;
    _shakeAmplitude = amplitude;
    _shakeInterval = interval;
    _shakeTimeLeft = duration;
    // An offset left from a running shake comes out first; zeroing it alone would leave the node
    // displaced.
    if (_shakeOffset.x != 0 || _shakeOffset.y != 0) moveBy(Point(-_shakeOffset.x, -_shakeOffset.y));
    _shakeOffset = Point();
}

void MultiAnimateNode::addAnimation(int status, ElfAnimateAction* action) {
    if (!action) return;
    action->setTag(status);
    action->startWithTarget(this);
    _animations->addObject(action);
    // The first action added for the current status becomes current at once; a later one with the
    // same status is kept but not chosen, as setStatus stops at the first match.
    if (status == _status && !_current) _current = action;
}

void MultiAnimateNode::checkInAnimates(int status, const std::vector<std::string>& resids, float frameDelay) {
    ElfAnimateAction* action = ElfAnimateAction::create(1000.0f);
    if (!action) return;
    action->setFrameDelay(frameDelay);
    for (auto& r : resids) action->addResid(r.c_str());
    addAnimation(status, action);
}

// Names gathered by checkResid survive endCheck, so without this call the next status would also
// get the earlier ones.
void MultiAnimateNode::beginCheck() { _checked.clear(); }

void MultiAnimateNode::checkResid(const char* name) {
    if (!name) return;
    _checked.emplace_back(name);
    TextureCache::getInstance()->addImage(name);
}

void MultiAnimateNode::endCheck(int status, float frameDelay, float duration) {
    ElfAnimateAction* action = ElfAnimateAction::create(duration);
    if (!action) return;
    action->setFrameDelay(frameDelay);
    for (auto& r : _checked) action->addResid(r.c_str());
    addAnimation(status, action);
}

void MultiAnimateNode::setStatus(int status) {
    _status = status;
    // Without a match nothing is current and update steps no animation. A matching action is not
    // restarted here.
    _current = nullptr;
    for (auto& ref : *_animations) {
        auto* a = static_cast<ElfAnimateAction*>(ref.get());
        if (a->getTag() == status) {
            _current = a;
            break;
        }
    }
}

void MultiAnimateNode::update(float dt) {
    // The alpha falls in a straight line: with a maximum of 0.8, a duration of 100 and 25 left it
    // is 0.2.
    if (_blinkTimeLeft >= 0) {
        _plainDraw = false;
        // A zero duration is one frame at full tint, never 0/0.
        _blinkColor.a = _blinkDuration > 0 ? _blinkTimeLeft * _blinkMaxAlpha / _blinkDuration : _blinkMaxAlpha;
        _blinkTimeLeft -= dt;
    } else {
        _plainDraw = true;
    }

    if (_shakeTimeLeft >= 0) {
        _shakeTimeLeft -= dt;
        _shakeTimer += dt;
        // At most one jump per frame: with an interval of 50 and a timer of 120 the node jumps
        // once and the loop below leaves 20.
        if (_shakeTimer >= _shakeInterval) {
            if (_shakeOffset.x != 0 || _shakeOffset.y != 0) moveBy(Point(-_shakeOffset.x, -_shakeOffset.y));
            _shakeOffset = Point();
            float r1 = SystemHelper::random(), r2 = SystemHelper::random();
            _shakeOffset = Point((r1 - 0.5f) * _shakeAmplitude, (r2 - 0.5f) * _shakeAmplitude);
            if (_shakeOffset.x != 0 || _shakeOffset.y != 0) moveBy(_shakeOffset);
            // An interval of zero or less jumps every frame.
            if (_shakeInterval > 0) {
                while (_shakeTimer > _shakeInterval) _shakeTimer -= _shakeInterval;
            } else {
                _shakeTimer = 0;
            }
        }
    } else if (_shakeOffset.x != 0 || _shakeOffset.y != 0) {
        // Moving back by the offset, not to a stored position, keeps other moves made during the
        // shake.
        moveBy(Point(-_shakeOffset.x, -_shakeOffset.y));
        _shakeOffset = Point();
    }

    if (_current) {
        // Keeps the action alive until step returns, even if the list drops it meanwhile.
        RefPtr<Ref> keep(_current);
        _current->step(dt);
    }
}

} // namespace elf
