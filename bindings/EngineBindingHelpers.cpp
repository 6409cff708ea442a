/*
 * Adapts engine calls to the plain integers scripts use and settles who releases a callback
 * handler. A timer's handler is owned by the callback given to the scheduler, while a shared map
 * finds it again by entry id.
 */
#include "bindings/EngineBindingHelpers.h"
#include "engine/script/LuaEngine.h"
#include <memory>
#include <unordered_map>

namespace {

// Owns a script timer's handler: released when the entry is unscheduled or the
// scheduler drops the callback, whichever comes first.
struct TimerHandler {
    int handler = 0;
    explicit TimerHandler(int h) : handler(h) {}
    ~TimerHandler() { release(); }
    void release() {
        // The field is cleared first, so a second call or the destructor finds 0 and does not
        // release twice.
        int h = handler;
        handler = 0;
        if (h) engine::Node::releaseScriptHandler(h);
    }
};

std::unordered_map<unsigned int, std::weak_ptr<TimerHandler>>& timerEntries() {
    // Weak pointers keep the map from prolonging a handler's life. The map is never deleted, so it
    // outlasts static destruction.
    static auto* entries = new std::unordered_map<unsigned int, std::weak_ptr<TimerHandler>>();
    return *entries;
}

} // namespace

void elfx_CCNode_scheduleUpdateWithPriorityLua(CCNode* self, int handler, int priority) {
    int old = self->getUpdateScriptHandler();
    self->setUpdateScriptHandler(handler);
    // Setting the same handler again must not release it, as the node still uses it.
    if (old && old != handler) engine::Node::releaseScriptHandler(old);
    self->scheduleUpdateWithPriority(priority);
}

unsigned int elfx_CCScheduler_scheduleScriptFunc(CCScheduler* self, int handler, float interval, bool paused) {
    auto holder = std::make_shared<TimerHandler>(handler);
    unsigned int id = self->scheduleFunction(
        [holder](float dt) {
            if (!holder->handler) return;
            if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine())
                e->executeSchedule(holder->handler, dt);
        },
        interval, engine::kRepeatForever, 0, paused);
    auto& entries = timerEntries();
    // The scheduler can drop a callback without unscheduleScriptEntry being called, so dead
    // entries are swept here.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.expired()) it = entries.erase(it);
        else ++it;
    }
    entries[id] = holder;
    return id;
}

void elfx_CCScheduler_unscheduleScriptEntry(CCScheduler* self, unsigned int entryId) {
    auto& entries = timerEntries();
    auto it = entries.find(entryId);
    if (it != entries.end()) {
        // Releasing zeroes the handler at once, so a callback that still fires returns early.
        if (auto holder = it->second.lock()) holder->release();
        entries.erase(it);
    }
    self->unscheduleFunction(entryId);
}

std::string elfx_CCNode_description(CCNode* self) { return self->description(); }

void elfx_CCLayer_setTouchMode(CCLayer* self, int mode) {
    // Any number other than the one-by-one value selects all at once.
    self->setTouchMode(mode == engine::Layer::kTouchesOneByOne ? engine::Layer::kTouchesOneByOne
                                                               : engine::Layer::kTouchesAllAtOnce);
}

int elfx_CCProgressTimer_getType(CCProgressTimer* self) { return static_cast<int>(self->getType()); }
void elfx_CCProgressTimer_setType(CCProgressTimer* self, int type) {
    self->setType(type == engine::ProgressTimer::kTypeBar ? engine::ProgressTimer::kTypeBar
                                                          : engine::ProgressTimer::kTypeRadial);
}
