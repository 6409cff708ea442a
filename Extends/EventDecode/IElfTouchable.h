#pragma once

namespace elf {

// What native code gives a TouchObserverNode to watch its touches. A true
// answer claims the report, as a decoder's would.
class IElfTouchable {
public:
    virtual ~IElfTouchable() = default;
    virtual bool onObservedMove(float x, float y, float dx, float dy) = 0;
    virtual bool onObservedDown(float x, float y) = 0;
    virtual bool onObservedUp(float x, float y) = 0;
};

} // namespace elf
