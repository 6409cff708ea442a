/*
 * Passes the script-facing calls straight on to the follow decoder, which holds the dragging
 * state, so this class keeps no copy that could go stale. The decoder is made in the constructor
 * and lives as long as the node, which lets the forwarding calls use it without a null test.
 */
#pragma once
#include "Extends/EventDecode/FollowEventDecoder.h"
#include "Extends/node/TouchNode.h"

namespace elf {

// A piece the finger picks up and drops on one of its slot nodes, where it
// then stays (see FollowEventDecoder).
class FollowNode : public TouchNode {
public:
    // The constructor assigns this to _priorityLevel before it installs the decoder.
    static constexpr int kFollowPriority = 64;

    static FollowNode* create();
    FollowNode();

    int getFollowType() { return _followDecoder->getFollowType(); }
    void setFollowType(int type) { _followDecoder->setFollowType(type); }
    // Both arrays are read by the same count, so widths and heights should each have n entries.
    void setStayRanges(const float* widths, const float* heights, int n) {
        _followDecoder->setStayRanges(widths, heights, n);
    }
    void setStayNodes(engine::Array* nodes) { _followDecoder->setStayNodes(nodes); }
    void setCatched(bool caught) { _followDecoder->setCatched(caught); }
    bool getCatched() { return _followDecoder->getCatched(); }
    float getAnimateTime() { return _followDecoder->getAnimateTime(); }
    void setAnimateTime(float seconds) { _followDecoder->setAnimateTime(seconds); }
    void setOnStayIndexChangeListener(IOnStayIndexChangeListener* l) { _followDecoder->setOnStayIndexChangeListener(l); }
    void registerSwipeListenerScriptHandler(int handler) { _followDecoder->registerSwipeListenerScriptHandler(handler); }
    void unregisterSwipeListenerScriptHandler() { _followDecoder->unregisterSwipeListenerScriptHandler(); }
    int getCurrentStayIndex() { return _followDecoder->getCurrentStayIndex(); }
    void setCurrentStayIndex(int index) { _followDecoder->setCurrentStayIndex(index); }
    FollowEventDecoder* getFollowDecoder() const { return _followDecoder.get(); }

    void visit() override;

protected:
    // The base class is given this same object as its event decoder, so settings made here act on
    // the decoder that handles the touches.
    engine::RefPtr<FollowEventDecoder> _followDecoder;
};

} // namespace elf
