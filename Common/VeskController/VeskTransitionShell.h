#pragma once
#include "Common/VeskController/VeskController.h"
#include "Common/VeskController/VeskShieldLayer.h"

namespace VESK {

// A temporary controller between the leaving and the arriving one: it blocks
// touches, tells both where they are in the switch, runs the animation and
// then replaces itself with the arriving controller. This one leaves the
// animation to a script function, which finishes with setNewController.
class VeskTransitionShell : public VeskController {
public:
    static VeskTransitionShell* create(); // autoreleased
    VeskTransitionShell();
    ~VeskTransitionShell() override;

    void onEnter() override;
    void onLeave() override;
    virtual void runTransition();

    void setInController(VeskController* c) { _in = c; }
    VeskController* getInController() const { return _in.get(); }
    void setOutController(VeskController* c) { _out = c; }
    VeskController* getOutController() const { return _out.get(); }
    void setIsInControllerBack(bool back) { _inBack = back; }
    bool isInControllerBack() const { return _inBack; }
    VeskShieldLayer* getShield() const { return _shield.get(); }

    // The transition's own script function (called with no arguments).
    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getTransitionHandler() const { return _transitionHandler; }

    // Scheduled steps: the start of the animation, and the end of the switch.
    void beginTransition(float seconds);
    void setNewController(float seconds);
    void releaseAndCleanup();

private:
    engine::RefPtr<VeskController> _in;
    engine::RefPtr<VeskController> _out;
    engine::RefPtr<VeskShieldLayer> _shield;
    bool _inBack = false;
    int _transitionHandler = 0;
    bool _finished = false;
};

} // namespace VESK
