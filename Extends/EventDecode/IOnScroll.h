#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace elf {

class ScrollEventDecoder;

// A scroll container (lists, maps): the scroll decoder moves its content and
// hands it the release velocity. Nodes inside one remember it as their clip
// container when they enter the scene.
class IOnScroll {
public:
    virtual ~IOnScroll() = default;
    virtual void onScroll(engine::Node* moveNode, float vx, float vy) = 0;
    virtual engine::Point onRestrict(engine::Node* moveNode) = 0;
    virtual void onStop(engine::Node* moveNode) = 0;
    virtual engine::Point onMove(float dx, float dy) = 0;
    virtual engine::Node* getMoveNode() = 0;
    virtual bool isInSelectSize(float x, float y) = 0;
    virtual ScrollEventDecoder* getScrollEventDecoder() = 0;
};

} // namespace elf
