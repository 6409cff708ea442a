#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "engine/base/Geometry.h"
#include <vector>

namespace elf {

// Turns its node like a dial about the anchor point while a finger drags
// inside it, within [minRotate, maxRotate]; on release it snaps to the nearest
// stop angle. A report that would turn more than 10 degrees at once (a jump
// across the +-180 seam, a wild report) turns nothing.
class RotateEventDecoder : public BasicEventDecoder {
public:
    static constexpr int kSnapActionTag = 333;

    static RotateEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;

    // Into [-180, 180).
    static float normalize(float r);
    // Index of the stop angle nearest r (the earlier one on a tie); 0 for none.
    int findNearIndex(float r);

    void setStayIndex(int index);
    int getStayIndex() const { return _stayIndex; }
    bool isSelelced() const { return _selelced; }
    void setAnimateTime(float seconds) { _animateTime = seconds; }
    float getAnimateTime() const { return _animateTime; }
    void setMinRotate(float r) { _minRotate = r; }
    float getMinRotate() const { return _minRotate; }
    void setMaxRotate(float r) { _maxRotate = r; }
    float getMaxRotate() const { return _maxRotate; }
    // A copy: the list may change while a caller walks it.
    std::vector<float> getStayRotates() const { return _stayRotates; }
    void addStayRotates(float r) { _stayRotates.push_back(r); }
    void clearStayRotates() { _stayRotates.clear(); }

private:
    engine::Point _lastPoint;
    engine::Point _currentPoint;
    std::vector<float> _stayRotates;
    int _stayIndex = 0;
    bool _selelced = false;
    float _animateTime = 0.2f;
    float _minRotate = -180.0f;
    float _maxRotate = 180.0f;
};

} // namespace elf
