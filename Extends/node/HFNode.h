#pragma once
#include "Extends/EventDecode/HFDecoder.h"
#include "Extends/EventDecode/IOnState.h"
#include "Extends/node/TouchNode.h"

namespace elf {

class STNode;

// A piece: picked up by a long press, dragged, dropped into one of its seats
// (the nearest, or by order and area), flying there and settling in it. A
// piece dropped on an occupied seat of a lower grab level displaces its
// occupant to the seat this one came from.
class HFNode : public TouchNode, public IOnState {
public:
    enum GoingType { kNearest = 0, kOrderInSize = 1 };

    static HFNode* create();
    HFNode();
    ~HFNode() override;

    void setHoldTime(long ms) { _hfDecoder->setHoldTime(ms); }
    long getHoldTime() { return _hfDecoder->getHoldTime(); }
    void setHoldScale(float s) { _holdScale = s; }
    float getHoldScale() const { return _holdScale; }
    // Milliseconds.
    void setAnimateTime(float ms) { _animateTime = ms; }
    float getAnimateTime() const { return _animateTime; }
    void setAutoGrab(bool on) { _autoGrab = on; }
    bool getAutoGrab() const { return _autoGrab; }
    void setGrabLevel(int level) { _grabLevel = level; }
    int getGrabLevel() const { return _grabLevel; }
    void autoGrabBefore();
    void autoGrabAfter();
    void setGoingType(int type) { _goingType = type; }
    int getGoingType() const { return _goingType; }

    void clearSeats();
    void addSeat(STNode* seat);
    void removeSeat(int index);
    void removeSeat(STNode* seat);
    STNode* getSeatByIndex(int index);
    int getSeatsNum();
    // Only one of this piece's seats; anything else clears it.
    void setGoingSeat(STNode* seat);
    STNode* getGoingSeat() const { return _goingSeat; }
    void setCurrentSeat(STNode* seat) { _currentSeat = seat; }
    STNode* getCurrentSeat() const { return _currentSeat; }
    void setFingerBinder(ElfNode* binder) { _fingerBinder = binder; }
    ElfNode* getFingerBinder() const { return _fingerBinder; }
    STNode* getGoingSeatByNearest();
    STNode* getGoningSeatByOrderInSize();

    void onState(OnStateType state) override;
    // The end of the flight to a seat: settles there (not while leaving the tree).
    void onStateFinished();
    void setListener(int handler);
    void resetListener();
    void executeListener(int state);

    HFDecoder* getHFDecoder() const { return _hfDecoder.get(); }
    STNode* getPreviousSeat() const { return _previousSeat; }

    void visit() override;
    // Thrown away with its tree, the piece lets go of its seats and leaves the
    // seat it sits in: a settled piece is its seat's child while its list
    // holds that seat, and the two would otherwise keep each other alive.
    void cleanup() override;

    // A seat being freed is forgotten by the piece pointing at it.
    void forgetSeat(STNode* seat);

private:
    bool isEligible(STNode* seat);

    engine::RefPtr<HFDecoder> _hfDecoder;
    float _holdScale = 1.5f;
    float _animateTime = 0.5f;
    STNode* _previousSeat = nullptr; // not owned; only during a pick-up
    bool _autoGrab = true;
    int _grabLevel = 0;
    int _goingType = kOrderInSize;
    engine::RefPtr<engine::Array> _seats;
    STNode* _goingSeat = nullptr;   // not owned
    STNode* _currentSeat = nullptr; // not owned
    ElfNode* _fingerBinder = nullptr; // not owned
    int _handler = 0;
};

} // namespace elf
