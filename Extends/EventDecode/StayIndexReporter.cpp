/*
 * Reports stay-index changes to a native listener and a script handler, and stops tagged snap
 * actions for the decoders that use it. The script handler is owned: replacing it or destroying
 * the reporter releases it, and 0 means none.
 */
#include "Extends/EventDecode/StayIndexReporter.h"
#include "app/ScriptHandlers.h"
#include "engine/scene/Node.h"

namespace elf {

// A hold-and-follow node may run two at once (its scale and its flight).
void StayIndexReporter::stopSnapActions(engine::Node* node) {
    if (!node) return;
    // The count taken at the start bounds the loop, so it ends even if an action with the tag is
    // still found after each stop.
    for (unsigned int n = node->numberOfRunningActions(); n > 0 && node->getActionByTag(kSnapActionTag); --n)
        node->stopActionByTag(kSnapActionTag);
}

StayIndexReporter::~StayIndexReporter() { unregisterSwipeListenerScriptHandler(); }

void StayIndexReporter::registerSwipeListenerScriptHandler(int handler) {
    unregisterSwipeListenerScriptHandler();
    _scriptHandler = handler;
}

void StayIndexReporter::unregisterSwipeListenerScriptHandler() {
    int h = _scriptHandler;
    _scriptHandler = 0;
    handlers::release(h);
}

void StayIndexReporter::runScript(int phase, int from, int to) {
    if (!_scriptHandler) return;
    // The script receives its arguments in push order, and the 3 below must match these pushes.
    handlers::pushInt(phase);
    handlers::pushInt(from);
    handlers::pushInt(to);
    handlers::run(_scriptHandler, 3);
}

// The listener may replace itself while it runs.
void StayIndexReporter::listenerStart(int from, int to) {
    engine::RefPtr<IOnStayIndexChangeListener> l = _listener;
    if (l) l->onChangeStart(from, to);
}

void StayIndexReporter::listenerFinished(int from, int to) {
    engine::RefPtr<IOnStayIndexChangeListener> l = _listener;
    if (l) l->onChangeFinished(from, to);
}

} // namespace elf
