#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/EventDecode/StayIndexReporter.h"
#include "engine/base/Array.h"

namespace elf {

// How a released follow node picks its slot.
enum FollowType { FOLLOW_NEAREST = 0, FOLLOW_FIRST = 1 };

// Drag a node by its anchor and drop it on one of a set of slot nodes: it
// flies there (tag 333) and then stays glued to the slot every frame.
class FollowEventDecoder : public BasicEventDecoder, public StayIndexReporter {
public:
    static constexpr int kMaxRanges = 40;

    static FollowEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;
    virtual void startBind() { _binding = true; }
    virtual void stopBind() { _binding = false; }
    // Puts the node on its current slot (each frame, before it is drawn).
    virtual void bind();

    int getFollowType() const { return _followType; }
    void setFollowType(int type) { _followType = type; }
    // Hit areas of the first n slots; n <= 0 or null arrays clear them. At
    // most 40 are kept.
    void setStayRanges(const float* widths, const float* heights, int n);
    int getStayRangeCount() const { return _rangeCount; }
    // Null is ignored.
    void setStayNodes(engine::Array* nodes);
    engine::Array* getStayNodes() const { return _stayNodes.get(); }
    // Catching stops the flight and the binding.
    void setCatched(bool caught);
    bool getCatched() const { return _caught; }
    float getAnimateTime() const { return _animateTime; }
    void setAnimateTime(float seconds) { _animateTime = seconds; }
    int getCurrentStayIndex() const { return _current; }
    int getTargetStayIndex() const { return _target; }
    // With slots and a node: stops the flight and binds to slot i (clamped).
    void setCurrentStayIndex(int index);
    bool isBinding() const { return _binding; }

protected:
    void moveUnderFinger(float x, float y);
    int chooseTarget(float x, float y);
    void reportStart();
    void finish();

    engine::RefPtr<engine::Array> _stayNodes;
    float _rangeWidths[kMaxRanges] = {};
    float _rangeHeights[kMaxRanges] = {};
    int _rangeCount = 0;
    int _followType = FOLLOW_FIRST;
    int _current = 0;
    int _target = 0;
    float _animateTime = 0.5f;
    bool _caught = false;
    bool _binding = false;
};

} // namespace elf
