#include "Extends/node/CircleNode.h"

using namespace engine;

namespace elf {

CircleNode* CircleNode::create() {
    auto* n = new CircleNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

CircleNode::CircleNode() : _rotateDecoder(RotateEventDecoder::create()) {
    setEventDecoder(_rotateDecoder.get());
    setPriorityLevel(128);
}

void CircleNode::setRotation(float r) {
    TouchNode::setRotation(r);
    // A child may be removed by script code its own rotation reaches: walk a copy.
    std::vector<RefPtr<Node>> kids;
    if (Array* children = getChildren())
        for (auto& c : *children) kids.emplace_back(static_cast<Node*>(c.get()));
    for (auto& k : kids) k->setRotation(-r);
}

} // namespace elf
