#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include <cstdint>

namespace engine {
class Node;
}

namespace elf {

class IOnScroll;

// The decoder of lists and maps: inside the owner's select area the content
// follows the finger; a move that leaves the area, and the release, hand the
// owner the gesture's average velocity (points per millisecond) to coast on.
// The down report is never claimed, so buttons in the content still get it.
class ScrollEventDecoder : public BasicEventDecoder {
public:
    static ScrollEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;

    // The delegate node as a scroll container; null when it is not one.
    IOnScroll* getOwner() const;
    int64_t getDownTime() const { return _downTime; }
    // A new gesture starts now (the owner stopped its content for it).
    void createTime() { _downTime = now(); }

    // pos clamped so that content of size fills a window of range (centred
    // coordinates): kept inside when smaller, kept covering it when larger.
    static float adjust(float pos, float size, float range);

    // Milliseconds on a steady clock; tests install their own (null restores it).
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);
    static int64_t now();

protected:
    // Tells the owner the average velocity since the down (zero without one).
    void fling(IOnScroll* owner, engine::Node* moveNode);

    int64_t _downTime = -1;
};

} // namespace elf
