/*
 * Passes each touch report straight to the listener without a hit test of its own, so the listener
 * decides by position what it wants and its answer becomes the claim.
 */
#include "Extends/EventDecode/ObserverEventDecoder.h"
#include "Extends/EventDecode/IElfTouchable.h"

namespace elf {

ObserverEventDecoder* ObserverEventDecoder::create() { return engine::autoreleased(new ObserverEventDecoder()); }

bool ObserverEventDecoder::onTouchMove(float x, float y, float dx, float dy) {
    return _listener && _listener->onObservedMove(x, y, dx, dy);
}

bool ObserverEventDecoder::onTouchDwon(float x, float y) { return _listener && _listener->onObservedDown(x, y); }

bool ObserverEventDecoder::onTouchUp(float x, float y) { return _listener && _listener->onObservedUp(x, y); }

} // namespace elf
