#pragma once
#include <cstdint>

namespace engine {
class Node;
}

namespace elf {

// The per-frame stack of scissor rectangles (points, window coordinates from
// the bottom left). Each push is cut to the rectangle below it; the framework
// scene empties the stack at the start of every frame.
class ClipHelper {
public:
    static constexpr int kMaxDepth = 16;
    // What an empty intersection becomes: one point far outside any screen.
    static constexpr int32_t kOffscreen = 8192;

    static void resetScissor();
    // Applies the top entry, or switches the scissor test off on an empty stack.
    static void setScissor();
    static void pushScissor(int x, int y, int w, int h);
    // The node's rectangle on screen, scaled by it and its ancestors; rotation
    // is not taken into account.
    static void pushScissor(engine::Node* node);
    // Re-enters the entry the last pop left in place.
    static void pushScissor();
    static void popScissor();

    static int getTop() { return sClipStackTop; }
    // Entry i as (x, y, width, height).
    static const int32_t* getEntry(int i);

    static int32_t sClipStack[kMaxDepth][4];
    static int sClipStackTop;
};

} // namespace elf
