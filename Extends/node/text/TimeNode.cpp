#include "Extends/node/text/TimeNode.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include <cmath>
#include <cstring>
#include <vector>

using namespace engine;

namespace elf {

TimeNode* TimeNode::create() {
    auto* node = new TimeNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return autoreleased(node);
}

TimeNode::TimeNode() : _date(ElfDate::create()), _listeners(autoreleased(new Array())) {}

bool TimeNode::init() { return LabelNode::init(); }

ElfDateListener* TimeNode::addListener(int handler) {
    ElfDateListener* listener = ElfDateListener::create(handler);
    addListener(listener);
    return listener;
}

void TimeNode::addListener(ElfDateListener* listener) {
    if (listener) _listeners->addObject(listener);
}

void TimeNode::removeListener(ElfDateListener* listener) {
    if (listener) _listeners->removeObject(listener);
}

void TimeNode::clearListeners() { _listeners->removeAllObjects(); }

void TimeNode::update(float dt) {
    if (!std::isfinite(dt)) {
        log("TimeNode: refused time step that is not a number");
        return;
    }
    RefPtr<TimeNode> keep(this); // a listener may take the node out of the scene
    _date->updateTime(dt * 1000);
    if (!isRunning()) return;
    const float rate = _date->getUpdateRate();
    // Scan a copy: a listener's function may add, remove or clear listeners.
    std::vector<RefPtr<ElfDateListener>> due;
    for (unsigned int i = 0; i < _listeners->count(); ++i) {
        auto* l = static_cast<ElfDateListener*>(_listeners->objectAtIndex(i));
        if ((rate > 0 && l->isBefore(_date.get())) || (rate < 0 && l->isAfter(_date.get()))) due.emplace_back(l);
    }
    for (auto& l : due) l->executeScriptHandler();
    for (auto& l : due) _listeners->removeObject(l.get());
    // The label renders its text into a texture: only when the text changes.
    const char* text = _date->toString();
    const char* shown = getString();
    if (!shown || std::strcmp(shown, text) != 0) setString(text);
}

void TimeNode::onEnter() {
    LabelNode::onEnter();
    if (_leftScene) {
        _leftScene = false;
        const uint64_t now = Clock::currentTimeMillis();
        // A clock set back while away counts as no time away.
        const double away = now > _leaveTime ? static_cast<double>(now - _leaveTime) / 1000.0 : 0.0;
        update(static_cast<float>(away));
    }
}

void TimeNode::onExit() {
    _leaveTime = Clock::currentTimeMillis();
    _leftScene = true;
    LabelNode::onExit();
}

} // namespace elf
