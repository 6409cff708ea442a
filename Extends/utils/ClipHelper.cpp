/*
 * Keeps nested clipping rectangles in a fixed array and applies the top one to the view after each
 * push or pop. A push stores its rectangle already cut to the one below, so the top entry alone
 * describes the whole clip. Each push needs its own pop, even when nothing is visible.
 */
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Assert.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include <algorithm>
#include <cmath>

using namespace engine;

namespace elf {

int32_t ClipHelper::sClipStack[ClipHelper::kMaxDepth][4];
int ClipHelper::sClipStackTop = -1;

const int32_t* ClipHelper::getEntry(int i) {
    if (i < 0) return nullptr;
    // The index is held to the array but not compared with the current top, so popped entries can
    // still be read.
    return sClipStack[std::min(i, kMaxDepth - 1)];
}

void ClipHelper::resetScissor() {
    sClipStackTop = -1;
    gl::enableScissor(false);
}

void ClipHelper::setScissor() {
    if (sClipStackTop < 0) {
        gl::enableScissor(false);
        return;
    }
    // Deeper pushes than the stack holds share its last entry.
    const int32_t* e = sClipStack[std::min(sClipStackTop, kMaxDepth - 1)];
    gl::enableScissor(true);
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setScissorInPoints(float(e[0]), float(e[1]), float(e[2]), float(e[3]));
}

void ClipHelper::pushScissor(int x, int y, int w, int h) {
    // 64-bit sums keep x + w from overflowing for extreme arguments.
    int64_t x0 = x, y0 = y, w0 = w, h0 = h;
    if (sClipStackTop >= 0) {
        const int32_t* t = sClipStack[std::min(sClipStackTop, kMaxDepth - 1)];
        // With (0, 0, 100, 50) on top, pushing (80, 10, 40, 20) gives right 100 and top 30, and so
        // stores (80, 10, 20, 20).
        int64_t right = std::min(x0 + w0, int64_t(t[0]) + t[2]);
        int64_t top = std::min(y0 + h0, int64_t(t[1]) + t[3]);
        x0 = std::max(x0, int64_t(t[0]));
        y0 = std::max(y0, int64_t(t[1]));
        w0 = right - x0;
        h0 = top - y0;
    }
    if (w0 <= 0 || h0 <= 0) {
        x0 = y0 = kOffscreen;
        w0 = h0 = 1;
    }
    // The counter rises even when the array is full, so that the matching pops come out even.
    ++sClipStackTop;
    if (sClipStackTop < kMaxDepth) {
        int32_t* e = sClipStack[sClipStackTop];
        e[0] = int32_t(x0);
        e[1] = int32_t(y0);
        e[2] = int32_t(w0);
        e[3] = int32_t(h0);
    } else {
        ENGINE_ASSERT(sClipStackTop < kMaxDepth, "scissor stack is full");
    }
    setScissor();
}

// Converting a float outside the int range is undefined, so NaN becomes 0 and large values stop at
// 2147483520, the largest float below 2^31.
static int truncToInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;
    if (v <= -2147483520.0f) return -2147483520;
    return int(v);
}

void ClipHelper::pushScissor(Node* node) {
    if (!node) {
        // Keep pushes and pops paired; a missing node shows nothing.
        pushScissor(kOffscreen, kOffscreen, 0, 0);
        return;
    }
    Point p = NodeHelper::getPositionInScreen(node);
    float sx = node->getScaleX(), sy = node->getScaleY();
    for (Node* a = node->getParent(); a; a = a->getParent()) {
        sx *= a->getScaleX();
        sy *= a->getScaleY();
    }
    const Size& s = node->getContentSize();
    const Point& anchor = node->getAnchorPoint();
    float w = std::fabs(s.width * sx), h = std::fabs(s.height * sy);
    pushScissor(truncToInt(p.x - anchor.x * w), truncToInt(p.y - anchor.y * h), truncToInt(w), truncToInt(h));
}

// Stores nothing, so it must follow the pop directly: another push in between would have
// overwritten the entry.
void ClipHelper::pushScissor() {
    ++sClipStackTop;
    setScissor();
}

void ClipHelper::popScissor() {
    if (sClipStackTop >= 0) --sClipStackTop;
    setScissor();
}

} // namespace elf
