#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace elf {

// Geometry helpers shared by the binding actions: framework positions are
// measured from the centre of the parent's content size.
namespace bindgeom {
// The world point a node's position denotes; false when it has no parent.
bool worldPointOf(engine::Node* node, engine::Point& world);
// Moves the node so that its position denotes the world point; false when it
// has no parent.
bool placeAtWorldPoint(engine::Node* node, const engine::Point& world);
} // namespace bindgeom

// For its duration, keeps the target where the destination is: each update the
// target's position is made to denote the destination's world point (t is
// ignored).
class ElfBind : public engine::ActionInterval {
public:
    // Null without a destination.
    static ElfBind* create(float duration, engine::Node* destination);
    ElfBind();
    ~ElfBind() override;
    // Holds the node (retained); false for none.
    bool initWithDestinationNode(engine::Node* destination);
    engine::Node* getDestinationNode() const { return _destination.get(); }

    ElfBind* copy() override;
    void update(float t) override;

protected:
    engine::RefPtr<engine::Node> _destination;
};

} // namespace elf
