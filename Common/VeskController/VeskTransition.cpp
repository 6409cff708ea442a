/*
 * Places the leaving and arriving controllers' layers on the manager's controller plane and ends
 * the switch by scheduling the shell's setNewController. runTransition does the placing alone, so
 * whoever drives the animation calls hideOutShowIn to swap the visible layer and finish once it is
 * over.
 */
#include "Common/VeskController/VeskTransition.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace VESK {

VeskTransition* VeskTransition::create(float seconds) {
    auto* t = new VeskTransition();
    t->initWithDuration(seconds);
    return engine::autoreleased(t);
}

VeskTransition::VeskTransition() = default;

bool VeskTransition::initWithDuration(float seconds) {
    _duration = seconds;
    return true;
}

void VeskTransition::runTransition() { drawController(); }

void VeskTransition::finish() {
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    auto selector = schedule_selector(VeskTransitionShell::setNewController);
    // A second finish before the step has fired finds it scheduled and adds nothing.
    if (!s->isScheduled(this, selector)) s->scheduleSelector(selector, this, 0, 0, 0, false);
}

void VeskTransition::hideOutShowIn() {
    if (getOutController() && getOutController()->getLayer()) getOutController()->getLayer()->setVisible(false);
    if (getInController() && getInController()->getLayer()) getInController()->getLayer()->setVisible(true);
}

void VeskTransition::drawController() {
    engine::Layer* plane = VeskControllerManager::getInstance()->getControllerLayer();
    if (VeskController* out = getOutController())
        if (engine::Layer* layer = out->getLayer()) {
            if (layer->getParent() == plane) {
                plane->reorderChild(layer, 1);
            } else {
                // Detached without cleanup, so the layer's running actions and schedules survive
                // the move to the plane.
                if (layer->getParent()) layer->removeFromParentAndCleanup(false);
                plane->addChild(layer, 1);
            }
        }
    // The leaving layer sits at 1, so 2 draws the arriving one above it and 0 below. A layer that
    // already has a parent stays where it is.
    if (VeskController* in = getInController())
        if (engine::Layer* layer = in->getLayer())
            if (!layer->getParent()) plane->addChild(layer, _inOnTop ? 2 : 0);
}

} // namespace VESK
