#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves the target's camera; the starting camera is read when it starts.
class ActionCamera : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    ActionInterval* reverse() override;

protected:
    float _centerXOrig = 0, _centerYOrig = 0, _centerZOrig = 0;
    float _eyeXOrig = 0, _eyeYOrig = 0, _eyeZOrig = 0;
    float _upXOrig = 0, _upYOrig = 0, _upZOrig = 0;
};

// Swings the camera round the target's centre on a sphere: radius and the two
// angles (degrees; z from the view axis, x around it) start at the given values
// and change by the deltas. NaN start values take the camera's current ones.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    OrbitCamera* copy() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The camera's position as radius, zenith and azimuth (radians).
    void sphericalRadius(float* r, float* zenith, float* azimuth);

protected:
    float _radius = 0, _deltaRadius = 0;
    float _angleZ = 0, _deltaAngleZ = 0;
    float _angleX = 0, _deltaAngleX = 0;
    float _radZ = 0, _radDeltaZ = 0, _radX = 0, _radDeltaX = 0;
};

} // namespace engine
