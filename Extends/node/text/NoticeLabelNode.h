#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A one-line ticker: children enter at the right edge, scroll left one after
// another with one ticker width between them, are clipped to the ticker and
// removed once past the left edge.
class NoticeLabelNode : public ElfNode {
public:
    static NoticeLabelNode* create();

    void setNoticeLabelVelocity(float velocity) { _velocity = velocity; }
    float getNoticeLabelVelocity() const { return _velocity; }
    void setMaxChildCapacity(int capacity) { _maxChildCapacity = capacity; }
    int getMaxChildCapacity() const { return _maxChildCapacity; }

    // Clip to the ticker's rectangle on screen, within any enclosing clip.
    virtual void beforeDraw();
    virtual void afterDraw();

    void visit() override;
    void update(float dt) override;
    // A full ticker refuses the child silently.
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;

private:
    int _maxChildCapacity = 100;
    float _velocity = 30;
    int _pushedScissors = 0;
};

} // namespace elf
