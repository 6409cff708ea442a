#pragma once
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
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

    unsigned int getQueueLength() const { return _queue->count(); }
    int getTotal() const { return _total; }

    // Milliseconds for the per-frame budget; tests put a clock of their own here.
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);

    ElfLoader();
    ~ElfLoader() override;

private:
    void executeListener(int progress);

    engine::RefPtr<engine::Array> _queue;
    engine::RefPtr<engine::Array> _dropped, _visible, _hidden;
    bool _loadEnable = false;
    int _total = 0;
    int _loadTimePerFrame = 5;
};

} // namespace elf
