/*
 * Creates the three kinds of touch registration and, for the targeted kind, keeps the list of
 * touches claimed so far. The factories refuse a null delegate by returning null, so callers have
 * to check the result.
 */
#include "engine/input/TouchHandler.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include <algorithm>

namespace engine {

TouchHandler::TouchHandler(TouchDelegate* delegate, int priority, Kind kind)
    : _delegate(delegate), _delegateRef(dynamic_cast<Ref*>(delegate)), _priority(priority), _kind(kind) {}

TouchHandler::~TouchHandler() = default;

StandardTouchHandler* StandardTouchHandler::handlerWithDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return nullptr;
    return autoreleased(new StandardTouchHandler(delegate, priority));
}

TargetedTouchHandler* TargetedTouchHandler::handlerWithDelegate(TouchDelegate* delegate, int priority,
                                                                bool swallowsTouches) {
    if (!delegate) return nullptr;
    return autoreleased(new TargetedTouchHandler(delegate, priority, swallowsTouches));
}

bool TargetedTouchHandler::hasClaimed(Touch* touch) const {
    return std::any_of(_claimed.begin(), _claimed.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void TargetedTouchHandler::claim(Touch* touch) {
    // Null and repeated touches are dropped, so a touch is listed at most once and unclaim can
    // stop at its first match.
    if (touch && !hasClaimed(touch)) _claimed.emplace_back(touch);
}

void TargetedTouchHandler::unclaim(Touch* touch) {
    auto it = std::find_if(_claimed.begin(), _claimed.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
    if (it != _claimed.end()) _claimed.erase(it);
}

ElfTouchHandler* ElfTouchHandler::handlerWithDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return nullptr;
    return autoreleased(new ElfTouchHandler(delegate, priority));
}

} // namespace engine
