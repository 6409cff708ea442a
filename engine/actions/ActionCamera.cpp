/*
 * Swings a node's camera eye around its centre point. The base class saves the camera's centre,
 * eye and up vectors at the start; OrbitCamera then fills in start values given as NaN and places
 * the eye from radius and angles on each update. Only the eye is moved, and always relative to the
 * saved centre.
 */
#include "engine/actions/ActionCamera.h"
#include "engine/scene/Node.h"
#include <cmath>

namespace engine {

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Camera* c = target->getCamera();
    c->getCenterXYZ(&_centerXOrig, &_centerYOrig, &_centerZOrig);
    c->getEyeXYZ(&_eyeXOrig, &_eyeYOrig, &_eyeZOrig);
    c->getUpXYZ(&_upXOrig, &_upYOrig, &_upZOrig);
}

ActionInterval* ActionCamera::reverse() {
    // Wraps this same action and runs its time backwards, so no negated deltas are needed.
    auto* r = ReverseTime::create(this);
    return r;
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    a->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    return autoreleased(a);
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    ActionInterval::initWithDuration(duration);
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // The deltas are known now and converted once; the start angles may still be NaN and wait for
    // startWithTarget.
    _radDeltaZ = degreesToRadians(deltaAngleZ);
    _radDeltaX = degreesToRadians(deltaAngleX);
    return true;
}

OrbitCamera* OrbitCamera::copy() {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionCamera::startWithTarget(target);
    float r, zenith, azimuth;
    // Reads the camera through _target, so the base start has to come first.
    sphericalRadius(&r, &zenith, &azimuth);
    // The values found replace the NaNs, so a copy made after this point carries them.
    if (std::isnan(_radius)) _radius = r;
    if (std::isnan(_angleZ)) _angleZ = radiansToDegrees(zenith);
    if (std::isnan(_angleX)) _angleX = radiansToDegrees(azimuth);
    _radZ = degreesToRadians(_angleZ);
    _radX = degreesToRadians(_angleX);
}

void OrbitCamera::update(float t) {
    if (!_target) return;
    // Radius is in units of the camera's default eye distance, the same scale sphericalRadius
    // divides by.
    float r = (_radius + _deltaRadius * t) * Camera::getZEye();
    float za = _radZ + _radDeltaZ * t;
    float xa = _radX + _radDeltaX * t;
    // A zenith of 0 puts the eye straight in front of the centre along z; a zenith of 90 degrees
    // with azimuth 0 puts it at distance r along x.
    float i = std::sin(za) * std::cos(xa) * r + _centerXOrig;
    float j = std::sin(za) * std::sin(xa) * r + _centerYOrig;
    float k = std::cos(za) * r + _centerZOrig;
    _target->getCamera()->setEyeXYZ(i, j, k);
}

void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    float ex, ey, ez, cx, cy, cz;
    Camera* c = _target->getCamera();
    c->getEyeXYZ(&ex, &ey, &ez);
    c->getCenterXYZ(&cx, &cy, &cz);
    float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    if (s == 0.0f) s = 1e-7f;
    if (r == 0.0f) r = 1e-7f;
    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? float(M_PI) - std::asin(y / s) : std::asin(y / s);
    *newRadius = r / Camera::getZEye();
}

} // namespace engine
