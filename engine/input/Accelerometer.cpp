/*
 * Passes each acceleration sample straight to the current delegate and drops it when none is set.
 */
#include "engine/input/Accelerometer.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

void Accelerometer::update(double x, double y, double z, double timestamp) {
    if (_delegate) _delegate->didAccelerate(x, y, z, timestamp);
}

} // namespace engine
