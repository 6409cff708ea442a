#pragma once
#include "Common/EventCallBack.h"

namespace VESK {

// A table of event callbacks that joins the event manager while active.
class IVeskEventListener : public VeskObject {
public:
    virtual void active() = 0;
    virtual void resign() = 0;
    virtual void removeEvents() = 0;
    virtual void addEvent(uint32_t eventId, VeskEventCallFunc0 func) = 0;
    virtual void addEvent(uint32_t eventId, VeskEventCallFunc1 func) = 0;
    virtual void addEvent(uint32_t eventId, int scriptHandler) = 0;
    virtual bool event(uint32_t eventId, engine::Ref* object) = 0;
    virtual bool event(uint32_t eventId, engine::Ref* object, int argument) = 0;
};

} // namespace VESK
