#pragma once
#include "engine/base/Ref.h"

namespace engine {

class AccelerometerDelegate;

// Forwards device acceleration to one delegate (the last layer that enabled it).
class Accelerometer : public Ref {
public:
    static Accelerometer* create() { return autoreleased(new Accelerometer()); }
    void setDelegate(AccelerometerDelegate* delegate) { _delegate = delegate; }
    AccelerometerDelegate* getDelegate() const { return _delegate; }
    void update(double x, double y, double z, double timestamp);

private:
    Accelerometer() = default;
    AccelerometerDelegate* _delegate = nullptr; // layers clear themselves when they leave the scene
};

} // namespace engine
