#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Geometry.h"

namespace engine {

// One finger. Locations are kept in view points (origin top left) and converted
// to GL points (origin bottom left) on request.
class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return _id; }
    void setTouchInfo(int id, float x, float y);

    Point getLocation() const;          // GL coordinates
    Point getPreviousLocation() const;  // GL coordinates
    Point getStartLocation() const;     // GL coordinates
    Point getDelta() const;
    Point getLocationInView() const { return _point; }
    Point getPreviousLocationInView() const { return _prevPoint; }
    Point getStartLocationInView() const { return _startPoint; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Point _startPoint, _point, _prevPoint;
};

// Carries nothing; kept so touch handlers have the usual signature.
class Event : public Ref {};

} // namespace engine
