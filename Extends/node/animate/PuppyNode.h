#pragma once
#include "Extends/node/animate/MultiSimpleAnimateNode.h"
#include "app/IndexListener.h"
#include "engine/base/RefPtr.h"
#include <string>
#include <vector>

namespace elf {

// Walks a polyline at a constant speed, around it (loop path) or back and
// forth, reporting each path point it passes (negated on the way back), and,
// when told to, showing the direction state that matches its motion.
class PuppyNode : public MultiSimpleAnimateNode {
public:
    static PuppyNode* create();
    PuppyNode();

    void setLinePoints(const std::vector<engine::Point>& points) { _linePoints = points; }
    const std::vector<engine::Point>& getPathPoints() const { return _pathPoints; }
    const std::vector<float>& getStations() const { return _stations; }
    // Rebuilds the path; fewer than two points or a zero length leave none.
    void setAlongPath();

    void setIsLoopPath(bool loop) { _loopPath = loop; }
    bool getIsLoopPath() const { return _loopPath; }
    void setIsInMoving(bool turn) { _turnWithMotion = turn; }
    bool getIsInMoving() const { return _turnWithMotion; }
    void setRateOnWay(float rate) { _rateOnWay = rate; }
    float getRateOnWay() const { return _rateOnWay; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    float getDistance() const { return _distance; }
    void setPaused(bool paused) { _paused = paused; }
    bool getPaused() const { return _paused; }
    int getLastIndex() const { return _lastIndex; }
    void setListener(int handler);
    IndexListener* getListener() const { return _listener.get(); }

    // Tries the names in order; the first one a state child answers to is
    // shown (once), so failing names never hide the children.
    bool setDir(const char* const* names, int count);

    void setPosition(const engine::Point& position) override;
    using ElfNode::setPosition;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Index of the point being approached (or -1 without a path); sets *pos.
    int locate(float x, bool wrap, engine::Point* pos) const;

private:
    void report(int index);

    bool _turnWithMotion = false;
    std::vector<engine::Point> _linePoints;
    std::vector<engine::Point> _pathPoints;
    std::vector<float> _stations;
    float _distance = 0;
    float _rateOnWay = 0;
    engine::Point _pathPosition;
    int _lastIndex = -1;
    float _speed = 15;
    bool _loopPath = false;
    bool _paused = false;
    engine::RefPtr<IndexListener> _listener;
};

} // namespace elf
