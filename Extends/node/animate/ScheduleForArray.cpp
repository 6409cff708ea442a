/*
 * Gives each array item its own delay action on the target, all started in one call, so later
 * changes to the array do not affect what is delivered.
 */
#include "Extends/node/animate/ScheduleForArray.h"
#include "Extends/action/ElfDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace elf {

void ScheduleForArray::schedule(engine::Node* target, SEL_ScheduleObject selector, engine::Array* items,
                                float interval, float delay) {
    // The negated comparisons turn away NaN as well as negative times.
    if (!target || !selector || !items || !(interval >= 0) || !(delay >= 0)) {
        ENGINE_ASSERT(false, "");
        return;
    }
    for (unsigned int i = 0; i < items->count(); ++i) {
        engine::RefPtr<engine::Ref> item(items->objectAtIndex(i));
        // With interval 0.5 and delay 1, item 2 waits 2 seconds.
        ElfDelay* wait = ElfDelay::create(float(i) * interval + delay);
        // The target runs the delay, so it outlives the call.
        engine::Node* to = target;
        // The lambda's own reference keeps the item alive until the callback is destroyed.
        wait->setListenerFunc(engine::CallFunc::create([to, selector, item] { (to->*selector)(item.get()); }));
        target->runAction(wait);
    }
}

} // namespace elf
