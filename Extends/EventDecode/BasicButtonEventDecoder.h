#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"

namespace elf {

class ButtonNode;

// Base of the press-and-release decoders. A press is given up once the finger
// strays more than the threshold from where it went down (on either axis), or,
// without the threshold, once it leaves the node.
class BasicButtonEventDecoder : public BasicEventDecoder {
public:
    BasicButtonEventDecoder();

    bool elfTouchBegan2f(float x, float y) override;
    // The delegate node as a button; null while it is not one.
    virtual ButtonNode* getButton();

    bool isTouchGiveUp(float x, float y);
    void setUseThreshold(bool use) { _useThreshold = use; }
    bool getUseThreshold() const { return _useThreshold; }

    static void setButtonThreshold(float threshold) { sThreshold = threshold; }
    static float getButtonThreshold() { return sThreshold; }
    static float sThreshold;

protected:
    // Told of a press the pipeline accepted, with its world point.
    virtual void onTouchDownCatched(float x, float y);
};

} // namespace elf
