#pragma once
#include "Common/IVeskEventListener.h"
#include "engine/base/RefPtr.h"

namespace VESK {

// The process-wide bus of numbered events: the script handler first, then the
// newest active listener, then the older ones until one handles the event.
class VeskEventManager : public VeskObject {
public:
    static VeskEventManager* getInstance();
    VeskEventManager();
    ~VeskEventManager() override;

    void addEventListener(IVeskEventListener* listener);
    void removeEventListener(IVeskEventListener* listener);
    // Replaces the handler (the previous one is released).
    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getScriptHandler() const { return _scriptHandler; }

    void notifyScript(uint32_t eventId, engine::Ref* object, int argument);
    bool topListener(uint32_t eventId, engine::Ref* object, int argument);
    void eventInput(uint32_t eventId, engine::Ref* object, int argument);
    void eventInput(uint32_t eventId, engine::Ref* object);

    engine::Array* getListeners() const { return _listeners.get(); }

private:
    void dispatch(uint32_t eventId, engine::Ref* object, int argument, bool withArgument);

    engine::RefPtr<engine::Array> _listeners;
    int _scriptHandler = 0;
};

} // namespace VESK
