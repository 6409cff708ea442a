#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchHandler.h"
#include <vector>

namespace engine {

class Array;
class Event;
class TouchDelegate;

// Touch phases, as handlers and script touch handlers number them.
enum TouchPhase : unsigned int { CCTOUCHBEGAN = 0, CCTOUCHMOVED = 1, CCTOUCHENDED = 2, CCTOUCHCANCELLED = 3, ccTouchMax = 4 };

// What the GL view hands its touch sets to.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(Array* touches, Event* event) = 0;
    virtual void touchesMoved(Array* touches, Event* event) = 0;
    virtual void touchesEnded(Array* touches, Event* event) = 0;
    virtual void touchesCancelled(Array* touches, Event* event) = 0;
};

// Delivers touches to three priority-ordered handler lists: targeted, standard
// and framework (ElfTouchHandler). Lower priority values go first; a new handler
// goes before existing ones of equal priority. While a dispatch runs the lists do
// not change: adds, removals and remove-all are queued and applied afterwards.
class TouchDispatcher : public Ref, public EGLTouchDelegate {
public:
    static TouchDispatcher* create();
    TouchDispatcher();
    ~TouchDispatcher() override;

    // Off: touch sets from the view are dropped (transitions, busy indicator).
    bool isDispatchEvents() const { return _dispatchEvents; }
    void setDispatchEvents(bool dispatch) { _dispatchEvents = dispatch; }

    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Returns the registration (the existing one when the add cancels a queued
    // removal or the delegate is already in the framework list).
    ElfTouchHandler* addElfDelegate(TouchDelegate* delegate, int priority);
    // Removes the delegate from all three lists.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Changes the priority of the delegate's first registration (targeted,
    // standard, then framework) and re-sorts the lists.
    void setPriority(int priority, TouchDelegate* delegate);

    // First registration of the delegate in the targeted, standard, then framework list.
    TouchHandler* findHandler(TouchDelegate* delegate) const;
    ElfTouchHandler* findElfHandler(TouchDelegate* delegate) const;

    // Asks for a sort of all three lists at the start of the next dispatch
    // (priorities changed on handlers directly).
    void setResortFlag(bool flag) { _resort = flag; }
    bool getResortFlag() const { return _resort; }
    bool isLocked() const { return _locked > 0; }

    // One phase of a set of touches (Touch objects).
    void touches(Array* touches, Event* event, unsigned int phase);
    void touchesBegan(Array* touches, Event* event) override;
    void touchesMoved(Array* touches, Event* event) override;
    void touchesEnded(Array* touches, Event* event) override;
    void touchesCancelled(Array* touches, Event* event) override;

    using HandlerList = std::vector<RefPtr<TouchHandler>>;
    const HandlerList& getTargetedHandlers() const { return _targeted; }
    const HandlerList& getStandardHandlers() const { return _standard; }
    const HandlerList& getElfHandlers() const { return _elf; }

    // Points Layer's touch, keypad and accelerometer registration at the
    // director's dispatchers.
    static void installLayerHooks();

private:
    HandlerList& listFor(TouchHandler::Kind kind);
    // Inserts before every handler of equal or greater priority; refuses a
    // delegate already in the list.
    bool forceAddHandler(TouchHandler* handler, HandlerList& list);
    void forceRemoveDelegate(TouchDelegate* delegate);
    void forceRemoveAllDelegates();
    void rearrangeAll();
    bool isQueuedForRemoval(TouchDelegate* delegate) const;
    void cancelQueuedRemoval(TouchDelegate* delegate);
    bool isRegistered(TouchDelegate* delegate) const;
    void applyQueued();

    HandlerList _targeted, _standard, _elf;
    HandlerList _toAdd;
    std::vector<TouchDelegate*> _toRemove; // registered delegates: their handlers keep them alive
    bool _toQuit = false;
    bool _dispatchEvents = true;
    bool _resort = false;
    int _locked = 0;
};

} // namespace engine
