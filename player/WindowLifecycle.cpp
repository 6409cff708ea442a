/*
 * One flag makes each method answer true only on a change, so repeated events do nothing.
 */
#include "WindowLifecycle.h"

namespace player {

bool WindowLifecycle::minimized() {
    if (_background) return false;
    _background = true;
    return true;
}

bool WindowLifecycle::restored() {
    if (!_background) return false;
    _background = false;
    return true;
}

} // namespace player
