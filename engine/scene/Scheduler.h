#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

constexpr int kPrioritySystem = INT_MIN;
constexpr int kPriorityNonSystemMin = INT_MIN + 1;

// Calls per-frame updates in priority order (lower first; equal priorities in
// order of scheduling), then timed callbacks, then free-standing entries.
//
// A timed callback fires when the time since it last fired (or since it was
// scheduled) reaches its interval; after a delay, the first call waits for the
// delay instead. `repeat` counts the calls after the first one, so repeat 2 calls
// three times; kRepeatForever never stops. The callback receives the time since
// its previous call.
class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float s) { _timeScale = s; }

    void update(float dt);

    // Per-frame update of a node (calls its update(dt)).
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    // Per-frame callback on behalf of any object.
    void scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority, bool paused);
    void unscheduleUpdateForTarget(Ref* target);

    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        scheduleSelector(selector, target, interval, kRepeatForever, 0, paused);
    }
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(Ref* target, SEL_SCHEDULE selector) const;

    // A keyed callback belonging to a target (paused and removed with it).
    void schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(Ref* target, const std::string& key) const;

    // A callback owned by nobody, addressed by the returned id (script timers use these).
    unsigned int scheduleFunction(std::function<void(float)> fn, float interval, unsigned int repeat, float delay,
                                  bool paused);
    void unscheduleFunction(unsigned int id);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Releases a node's script update handler; set by the script host.
    using UpdateScriptHook = void (*)(Node* node, int handler, float dt);
    static void setUpdateScriptHook(UpdateScriptHook hook);

private:
    struct Timer {
        SEL_SCHEDULE selector = nullptr;
        std::function<void(float)> fn;
        std::string key;
        float interval = 0, delay = 0, elapsed = 0;
        unsigned int repeat = kRepeatForever, timesExecuted = 0;
        bool useDelay = false, runForever = true, removed = false;
        // Advances by dt; true when the callback is due, with the time since its last call.
        bool advance(float dt, float& since);
        bool finished() const { return !runForever && timesExecuted > repeat; }
    };
    struct TimerElement {
        Ref* target = nullptr; // retained while the element exists
        std::vector<std::unique_ptr<Timer>> timers;
        bool paused = false;
        bool removed = false;
    };
    struct UpdateEntry {
        Ref* target = nullptr; // not retained: targets unschedule themselves before they die
        std::function<void(float)> fn;
        int priority = 0;
        bool paused = false;
        bool removed = false;
        unsigned long long order = 0;
    };
    struct FunctionEntry {
        unsigned int id = 0;
        Timer timer;
        bool paused = false;
        bool removed = false;
    };

    TimerElement* timerElement(Ref* target, bool create, bool paused);
    void addTimer(Ref* target, std::unique_ptr<Timer> t, bool paused);
    void removeTimerElement(TimerElement* e);
    void compact();
    void releaseIdleTargets();

    float _timeScale = 1.0f;
    std::vector<UpdateEntry> _updates; // sorted by priority then order
    std::unordered_map<Ref*, size_t> _updateIndex;
    std::vector<std::unique_ptr<TimerElement>> _timers;
    std::unordered_map<Ref*, TimerElement*> _timerIndex;
    std::vector<FunctionEntry> _functions;
    unsigned int _nextFunctionId = 1;
    unsigned long long _nextOrder = 1;
    int _updating = 0;
    bool _needsCompaction = false;
};

} // namespace engine
