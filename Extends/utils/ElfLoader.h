#pragma once
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "app/IndexListener.h"
#include <cstdint>

namespace elf {

class ElfNode;

// Spreads image loading over frames: while the load switch is on, framework
// nodes whose images are not cached yet queue here, and each frame the
// framework scene lets the loader reload queued nodes for a few milliseconds,
// reporting progress 0..100.
class ElfLoader : public engine::Ref {
public:
    static ElfLoader* shared();

    void setLoadEnable(bool enable) { _loadEnable = enable; }
    bool getLoadEnable() const { return _loadEnable; }
    void setLoadTimePerFrame(int ms) { _loadTimePerFrame = ms; }
    int getLoadTimePerFrame() const { return _loadTimePerFrame; }

    // Queues a node unless it is already the last one queued.
    void addNode(ElfNode* node);
    // One frame's work: reloads from the end of the queue within the budget.
    void update(float dt);
    // Visible nodes first, hidden ones after; nodes nobody else holds are dropped.
    void optimize();
    // Loads everything still queued at once and empties the queue.
    void clean();

    // Progress 0..100 goes to a script handler and/or a native member.
    void setListener(int handler) { _listener->setListener(handler); }
    void resetListener() { _listener->unregisterScriptHandler(); }
    void setListenerFunc(engine::Ref* target, SEL_IndexListener func) { _listener->setListenerFunc(target, func); }
    void executeListener(int progress) { _listener->trigger(progress); }

    unsigned int getQueueLength() const { return _queue->count(); }
    int getTotal() const { return _total; }

    // Milliseconds for the per-frame budget; tests put a clock of their own here.
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);

    ElfLoader();
    ~ElfLoader() override;

private:
    engine::RefPtr<engine::Array> _queue;
    engine::RefPtr<engine::Array> _dropped, _visible, _hidden;
    bool _loadEnable = false;
    engine::RefPtr<IndexListener> _listener;
    int _total = 0;
    int _loadTimePerFrame = 5;
};

} // namespace elf
