#pragma once

namespace elf {

// Touch nodes take their touch priorities in visit order from a counter the
// framework scene resets every frame.
class TouchNode {
public:
    static void setStaticTouchPriority(int priority) { sStaticTouchPriority = priority; }
    static int getStaticTouchPriority() { return sStaticTouchPriority; }

    static int sStaticTouchPriority;
};

} // namespace elf
