#pragma once
#include "Extends/node/ElfNode.h"
#include <cstdint>
#include <vector>

namespace elf {

// A cubic Bezier curve about the node's centre, drawn as a line strip in the
// node's colour; it can grow along its length by itself (a path or trajectory
// line). Points are recomputed lazily at the next draw.
class BezierNode : public ElfNode {
public:
    static BezierNode* create();
    BezierNode();

    // Ignored when n <= 1 or unchanged.
    void setPrecision(int n);
    int getPrecision() const { return _precision; }
    void setLineWidth(float w) { _lineWidth = w; }
    float getLineWidth() const { return _lineWidth; }
    void setIsDash(bool dash) { _isDash = dash; }
    bool getIsDash() const { return _isDash; }
    void setDashFactor(int f) { _dashFactor = f; }
    int getDashFactor() const { return _dashFactor; }
    void setDashPattern(int p) { _dashPattern = p; }
    int getDashPattern() const { return _dashPattern; }
    void setProgress(float p) { _progress = p; }
    float getProgress() const { return _progress; }
    void setAutoProgress(bool on) { _autoProgress = on; }
    bool getAutoProgress() const { return _autoProgress; }
    // Milliseconds for the progress to grow by 1; 0 or less draws the whole curve.
    void setAutoProgressTime(float ms) { _autoProgressTime = ms; }
    float getAutoProgressTime() const { return _autoProgressTime; }
    // index 0..3; another index is refused with a log line.
    void setControlPoints(float x, float y, int index);
    engine::Point getControlPoint(int index) const;

    // Recomputes the curve when dirty, advances the auto progress, sets the vertex count.
    virtual void update();
    using ElfNode::update;
    void draw() override;

    static double bezierat(double a, double b, double c, double d, double t);

    int getVertexCount() const { return _vertexCount; }
    const std::vector<engine::Point>& getPoints() const { return _points; }

    // Milliseconds on a steady clock; tests install their own (null restores it).
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);

private:
    bool _dirty = true;
    int _precision = 50;
    float _lineWidth = 1.0f;
    bool _isDash = false;
    int _dashFactor = 1;
    int _dashPattern = 255;
    engine::Point _control[4];
    float _progress = 1.0f;
    bool _autoProgress = false;
    float _autoProgressTime = 1.0f;
    std::vector<engine::Point> _points;
    int _vertexCount = 51;
    int64_t _lastTime = -1;
};

} // namespace elf
