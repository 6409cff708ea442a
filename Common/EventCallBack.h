#pragma once
#include "Common/VeskObject.h"
#include <cstdint>

namespace VESK {

typedef bool (engine::Ref::*VeskEventCallFunc0)(void*);
typedef bool (engine::Ref::*VeskEventCallFunc1)(void*, int);

// One entry of a listener's table: an event number and exactly one callable
// (a member function of either form, or a script handler).
class EventCallBack : public VeskObject {
public:
    static EventCallBack* createWith(uint32_t eventId, engine::Ref* target, VeskEventCallFunc0 func);
    static EventCallBack* createWith(uint32_t eventId, engine::Ref* target, VeskEventCallFunc1 func);
    // Takes over the handler.
    static EventCallBack* createWithScript(uint32_t eventId, engine::Ref* target, int handler);
    ~EventCallBack() override;

    uint32_t getEventId() const { return _eventId; }
    int getScriptHandler() const { return _scriptHandler; }

    bool executeFunc(engine::Ref* data, int argument);
    // Calls the script function with (object or nil, argument); true when it
    // answers non-zero.
    bool executeLuaFunc(engine::Ref* object, int argument);

private:
    EventCallBack() = default;
    uint32_t _eventId = 0;
    engine::Ref* _target = nullptr; // not retained: the listener's owner
    VeskEventCallFunc0 _func0 = nullptr;
    VeskEventCallFunc1 _func1 = nullptr;
    int _scriptHandler = 0;
};

} // namespace VESK
