#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/EventDecode/IRestrictXY.h"
#include "Extends/EventDecode/StayIndexReporter.h"
#include "engine/base/Geometry.h"
#include <vector>

namespace elf {

class Interpolator;

// A node that slides inside a box with the finger and, when let go, glides
// (tag 333) to one of its stay points: the one nearest to where it was
// released, or the next one in the direction of the flick. A flick moves at
// most one point past the nearest.
class SwipTouchDecoder : public BasicEventDecoder, public StayIndexReporter {
public:
    static SwipTouchDecoder* create();
    SwipTouchDecoder();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;

    void setChangeListener(IOnStayIndexChangeListener* l) { setOnStayIndexChangeListener(l); }
    void setRestrictXY(IRestrictXY* restrict) { _restrict = restrict; }
    IRestrictXY* getRestrictXY() const { return _restrict.get(); }
    void addStayPoint(float x, float y) { _stayPoints.emplace_back(x, y); }
    void clearStayPoints() { _stayPoints.clear(); }
    const std::vector<engine::Point>& getStayPoints() const { return _stayPoints; }
    void updateStayPointBound();
    const engine::Rect& getStayPointBound() const { return _stayPointBound; }
    void setMinMaxPoint(float minX, float minY, float maxX, float maxY);
    void setAnimateTime(float seconds) { _animateTime = seconds; }
    float getAnimateTime() const { return _animateTime; }
    // Glides to stay point i as a release would; a bad index (or no node in a
    // tree) reports start and finish at once with the index unchanged.
    void goToNewStayIndex(int index);
    // Puts the node on stay point i at once (only the index without a parent).
    void setStayIndex(int index);
    int getCurrentStayIndex() const { return _current; }
    int getTargetStayIndex() const { return _target; }
    float getSpeedRate() const { return _speedRate; }
    void setSpeedRate(float rate) { _speedRate = rate; }
    float getTouchMoveRate() const { return _touchMoveRate; }
    void setTouchMoveRate(float rate) { _touchMoveRate = rate; }
    void setMaxSpeed(float offset) { _maxOffset = offset; }
    float getMaxOffset() const { return _maxOffset; }
    void setInterType(const Interpolator* inter);
    const Interpolator* getInterType() const { return _interpolator; }
    bool isMoving() const { return _moving; }
    const engine::Point& getLastReleasePosition() const { return _lastRelease; }
    // The stay point past the nearest to p in the direction of the offset.
    int findNear(float px, float py, float ox, float oy) const;

    // Processor-clock ticks (1,000,000 a second); tests install their own
    // (null restores the process clock).
    using ClockSource = double (*)();
    static void setClockSource(ClockSource source);
    static double clockTicks();

protected:
    void start(float x, float y);
    int nearest(float x, float y) const;
    void reportStart();
    void glide();
    void finish();

    engine::RefPtr<IRestrictXY> _restrict;
    float _animateTime = 1.0f;
    std::vector<engine::Point> _stayPoints;
    engine::Point _lastStep;
    engine::Point _minPoint;
    engine::Point _maxPoint;
    engine::Rect _stayPointBound;
    engine::Point _lastRelease;
    int _current = 0;
    int _target = 0;
    double _downClock = 0;
    engine::Point _downPoint;
    bool _moving = false;
    float _speedRate = 1.0f;
    float _touchMoveRate = 2.0f;
    float _maxOffset = 100.0f;
    const Interpolator* _interpolator; // a shared instance, never freed
};

} // namespace elf
