/*
 * Combines the three single-purpose fit nodes by calling their static effect functions on itself,
 * so the fitting arithmetic lives in one place for both forms. Each rule has its own setters, and
 * each setter stores its part and reapplies that rule alone. Entering the scene reapplies all
 * three.
 */
#include "Extends/node/FitAllNode.h"
#include "Extends/node/FitPositionNode.h"
#include "Extends/node/FitScaleNode.h"
#include "Extends/node/FitSizeNode.h"

using namespace engine;

namespace elf {

FitAllNode* FitAllNode::create() {
    auto* node = new FitAllNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

// Generates the four setters of one rule. An effect returns at once while its rule is disabled, so
// type, weight and value can be given first and enable last, which applies the finished rule once
// and no half-set one.
#define ELF_FIT_SETTERS(Group, field, effect)                                          \
    void FitAllNode::set##Group##FitEnable(bool enable) {                              \
        field.enabled = enable;                                                        \
        effect();                                                                      \
    }                                                                                  \
    void FitAllNode::set##Group##EdgeFitType(int type) {                               \
        field.type = type;                                                             \
        effect();                                                                      \
    }                                                                                  \
    void FitAllNode::set##Group##WeightPoint(const Point& weight) {                    \
        field.weight = weight;                                                         \
        effect();                                                                      \
    }                                                                                  \
    void FitAllNode::set##Group##ValuePoint(const Point& value) {                      \
        field.value = value;                                                           \
        effect();                                                                      \
    }

ELF_FIT_SETTERS(Position, _position, effectPosition)
ELF_FIT_SETTERS(Scale, _scale, effectScale)
ELF_FIT_SETTERS(Size, _size, effectSize)
#undef ELF_FIT_SETTERS

void FitAllNode::setEffectChildrenSize(bool effect) {
    // Switching this on resizes the direct children at once if the size rule is enabled; switching
    // it off leaves them at the size they have.
    _effectChildrenSize = effect;
    effectSize();
}

void FitAllNode::effectPosition() { FitPositionNode::effectPosition(this, _position); }
void FitAllNode::effectScale() { FitScaleNode::effectScale(this, _scale); }
void FitAllNode::effectSize() { FitSizeNode::effectSize(this, _size, _effectChildrenSize); }

void FitAllNode::onEnter() {
    // A position rule set before the node had a parent could not be applied then, so it is applied
    // here. All three run ahead of the base class's enter handling, which then finds the node
    // already fitted.
    effectPosition();
    effectScale();
    effectSize();
    ElfNode::onEnter();
}

} // namespace elf
