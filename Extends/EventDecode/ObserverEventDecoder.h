#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"

namespace elf {

class IElfTouchable;

// Hands the decoded reports to a native listener, whose answers are the
// decoder's; without a listener it takes nothing.
class ObserverEventDecoder : public BasicEventDecoder {
public:
    static ObserverEventDecoder* create();
    void setListener(IElfTouchable* listener) { _listener = listener; }
    IElfTouchable* getListener() const { return _listener; }

    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchDwon(float x, float y) override;
    bool onTouchUp(float x, float y) override;

private:
    IElfTouchable* _listener = nullptr; // the caller keeps it alive
};

} // namespace elf
