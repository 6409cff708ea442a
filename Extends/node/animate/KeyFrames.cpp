/*
 * Copies animation keys and takes them from a node's pose. Copying goes through virtual set and
 * clone, so code that knows a key only by its base type still copies all its properties.
 */
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/ElfNode.h"

namespace elf {

AbstractKeyFrame::AbstractKeyFrame() : inter(InterHelper::getInterpolator("Linear")) {}

void AbstractKeyFrame::set(AbstractKeyFrame* other) {
    if (!other) return;
    frame = other->frame;
    mode = other->mode;
    // Both keys then point to the same interpolator; it is not duplicated.
    inter = other->inter;
}

AbstractKeyFrame* AbstractKeyFrame::clone() {
    auto* copy = new AbstractKeyFrame();
    copy->set(this);
    return copy;
}

FullPropertyKeyFrame* FullPropertyKeyFrame::create() { return new FullPropertyKeyFrame(); }

FullPropertyKeyFrame* FullPropertyKeyFrame::createForScript() { return engine::autoreleased(create()); }

void FullPropertyKeyFrame::set(FullPropertyKeyFrame* other) {
    if (!other || other == this) return;
    AbstractKeyFrame::set(other);
    x = other->x;
    y = other->y;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    rotate = other->rotate;
    a = other->a;
    anchorX = other->anchorX;
    anchorY = other->anchorY;
    visible = other->visible;
    resid = other->resid;
}

// A source that is only a base key changes frame, mode and curve and leaves the pose as it was;
// null changes nothing.
void FullPropertyKeyFrame::set(AbstractKeyFrame* other) {
    if (auto* full = dynamic_cast<FullPropertyKeyFrame*>(other))
        set(full);
    else
        AbstractKeyFrame::set(other);
}

AbstractKeyFrame* FullPropertyKeyFrame::clone() {
    FullPropertyKeyFrame* copy = create();
    copy->set(this);
    return copy;
}

void FullPropertyKeyFrame::propertyFromNode(ElfNode* node) {
    if (!node) return;
    const engine::Point& p = node->getPosition();
    x = p.x;
    y = p.y;
    scaleX = node->getScaleX();
    scaleY = node->getScaleY();
    rotate = node->getRotation();
    // Scales 0..255 down to 0..1, so opacity 51 becomes 0.2.
    a = float(node->getOpacity()) / 255.0f;
    const char* r = node->getResid();
    // A std::string cannot be built from null, so a missing resid is stored as empty.
    resid = r ? r : "";
    visible = node->isVisible();
    const engine::Point& anchor = node->getAnchorPoint();
    anchorX = anchor.x;
    anchorY = anchor.y;
}

} // namespace elf
