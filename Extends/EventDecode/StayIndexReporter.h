#pragma once
#include "app/IOnStayIndexChangeListener.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

namespace elf {

// What follow and swipe decoders share: the stay-index listener and the
// script handler told (phase, from, to), phase 0 at the start, 1 at the end.
class StayIndexReporter {
public:
    // The tag of every snapping action (flights, glides, their scales).
    static constexpr int kSnapActionTag = 333;
    // Stops every running action of the node with that tag.
    static void stopSnapActions(engine::Node* node);

    ~StayIndexReporter();
    void setOnStayIndexChangeListener(IOnStayIndexChangeListener* listener) { _listener = listener; }
    IOnStayIndexChangeListener* getOnStayIndexChangeListener() const { return _listener.get(); }
    // Owned from here on; a previous handler is released.
    void registerSwipeListenerScriptHandler(int handler);
    void unregisterSwipeListenerScriptHandler();
    int getSwipeListenerScriptHandler() const { return _scriptHandler; }

protected:
    void runScript(int phase, int from, int to);
    void listenerStart(int from, int to);
    void listenerFinished(int from, int to);

    engine::RefPtr<IOnStayIndexChangeListener> _listener;
    int _scriptHandler = 0;
};

} // namespace elf
