#pragma once
#include "Common/VeskController/VeskTransitionShell.h"

namespace VESK {

// Places both controllers' layers on the controller plane; the animation is
// the script's (or a subclass's), which ends it with finish().
class VeskTransition : public VeskTransitionShell {
public:
    static VeskTransition* create(float seconds); // autoreleased
    VeskTransition();

    virtual bool initWithDuration(float seconds);
    void runTransition() override;

    float getDuration() const { return _duration; }
    void setInOnTop(bool onTop) { _inOnTop = onTop; }
    bool isInOnTop() const { return _inOnTop; }

    // The switch ends on the next frame.
    void finish();
    void hideOutShowIn();
    void drawController();

protected:
    float _duration = 0;
    bool _inOnTop = true;
};

} // namespace VESK
