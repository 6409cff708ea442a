/*
 * Builds one sequence from the leaving controller's out action, the layer swap, the arriving
 * controller's in action and finish, and runs it on the root scene. Either action may be absent;
 * the swap and finish are still queued, so the switch ends even with neither.
 */
#include "Common/VeskController/VeskTransitionCustom.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include <vector>

namespace VESK {

VeskTransitionCustom* VeskTransitionCustom::create(float seconds) {
    auto* t = new VeskTransitionCustom();
    t->initWithDuration(seconds);
    return engine::autoreleased(t);
}

void VeskTransitionCustom::runTransition() {
    drawController();
    engine::RefPtr<VeskTransitionCustom> self(this);
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    if (VeskController* out = getOutController())
        if (engine::FiniteTimeAction* a = out->getOutTransition()) {
            steps.emplace_back(a);
            // An action plays for one transition only. The entry in steps holds its own reference,
            // so the action outlives this clearing.
            out->setOutTransition(nullptr);
            // Kept hidden while the out action plays; hideOutShowIn shows it again.
            if (getInController() && getInController()->getLayer()) getInController()->getLayer()->setVisible(false);
        }
    steps.emplace_back(engine::CallFunc::create([self]() { self->hideOutShowIn(); }));
    if (VeskController* in = getInController())
        if (engine::FiniteTimeAction* a = in->getInTransition()) {
            steps.emplace_back(a);
            in->setInTransition(nullptr);
        }
    steps.emplace_back(engine::CallFunc::create([self]() { self->finish(); }));
    std::vector<engine::FiniteTimeAction*> list;
    for (auto& s : steps) list.push_back(s.get());
    VeskControllerManager::getInstance()->getRootScene()->runAction(engine::Sequence::create(list));
}

} // namespace VESK
