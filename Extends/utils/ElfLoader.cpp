/*
 * Works through a queue of nodes, reloading them in slices of a per-frame time budget and
 * reporting progress to a listener. addNode fills the queue, update drains it from the end,
 * optimize reorders it and clean drains it in one go. Both draining methods hold the load switch
 * off while nodes reload.
 */
#include "Extends/utils/ElfLoader.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/platform/Clock.h"
#include <cmath>

using namespace engine;

namespace elf {

// The loader's slice is a budget inside one frame: always the real clock.
static int64_t steadyMillis() { return int64_t(std::floor(Clock::realMonotonicSeconds() * 1000.0)); }
static ElfLoader::TimeSource sTimeSource = steadyMillis;

void ElfLoader::setTimeSource(TimeSource source) { sTimeSource = source ? source : steadyMillis; }

ElfLoader* ElfLoader::shared() {
    static ElfLoader* instance = new ElfLoader();
    return instance;
}

ElfLoader::ElfLoader()
    : _queue(autoreleased(new Array())), _dropped(autoreleased(new Array())), _visible(autoreleased(new Array())),
      _hidden(autoreleased(new Array())), _listener(IndexListener::create()) {}

ElfLoader::~ElfLoader() = default;

void ElfLoader::addNode(ElfNode* node) {
    if (!node) return;
    if (_queue->count() == 0 || _queue->lastObject() != node) _queue->addObject(node);
    // The progress base is the queue length after the latest addition, not a sum of everything
    // ever queued.
    _total = int(_queue->count());
}

void ElfLoader::update(float) {
    if (_queue->count() == 0) {
        // Turning the switch off here makes the final 100 go out once instead of on every idle
        // frame.
        if (_loadEnable) {
            _loadEnable = false;
            executeListener(100);
        }
        return;
    }
    int64_t start = sTimeSource();
    bool wasEnabled = _loadEnable;
    _loadEnable = false; // reloads load synchronously

    // Keep the queue alive: a reload may run script code that touches the loader.
    RefPtr<Array> queue = _queue;
    unsigned int handled = 0;
    for (unsigned int i = queue->count(); i-- > 0;) {
        auto* node = static_cast<ElfNode*>(queue->objectAtIndex(i));
        if (!node) break;
        // A node only the queue holds would die with it; loading it is wasted.
        if (node->retainCount() > 1) node->reload();
        ++handled;
        // The budget is checked after a node is handled, so even a budget of 0 moves the queue on
        // by one node per frame.
        if (sTimeSource() - start >= _loadTimePerFrame) break;
    }

    _loadEnable = wasEnabled;
    for (unsigned int k = 0; k < handled && queue->count() > 0; ++k) queue->removeLastObject();

    int remaining = int(queue->count());
    if (remaining > 0) {
        // With 3 of 8 nodes left, -300 / 8 truncates to -37 and gives 63. With 1 of 300 left the
        // quotient is 0, which gives 100, so the cap keeps 100 for an empty queue.
        int progress = _total > 0 ? 100 + (-100 * remaining) / _total : 0;
        if (progress > 99) progress = 99;
        executeListener(progress);
    } else {
        _loadEnable = false;
        executeListener(100);
    }
}

void ElfLoader::optimize() {
    for (auto& ref : _queue->data()) {
        auto* node = static_cast<ElfNode*>(ref.get());
        if (!node) continue;
        if (node->retainCount() <= 1) {
            _dropped->addObject(node);
        } else if (NodeHelper::isRealeVisible(node)) {
            _visible->addObject(node);
        } else {
            _hidden->addObject(node);
        }
    }
    RefPtr<Array> order(autoreleased(new Array()));
    order->addObjectsFromArray(_visible);
    order->addObjectsFromArray(_hidden);
    // update takes nodes from the end, so the list is reversed: visible A, B and hidden C become
    // C, B, A, and A loads first.
    order->reverseObjects();
    _queue = order;
    _total = int(_queue->count());
    _dropped->removeAllObjects();
    _visible->removeAllObjects();
    _hidden->removeAllObjects();
}

// Ignores the time budget and reports nothing itself. If the switch was on, the next update that
// finds the queue empty turns it off and reports 100.
void ElfLoader::clean() {
    bool wasEnabled = _loadEnable;
    _loadEnable = false;
    RefPtr<Array> queue = _queue;
    for (unsigned int i = queue->count(); i-- > 0;) {
        auto* node = static_cast<ElfNode*>(queue->objectAtIndex(i));
        if (node && node->retainCount() > 1) node->reload();
    }
    _loadEnable = wasEnabled;
    _queue->removeAllObjects();
    _total = 0;
}

} // namespace elf
