#pragma once
#include "Extends/EventDecode/RotateEventDecoder.h"
#include "Extends/node/TouchNode.h"

namespace elf {

// A dial: turned by a finger, snapping to its stop angles. Children turn the
// other way, so they stay upright while the dial turns.
class CircleNode : public TouchNode {
public:
    static CircleNode* create();
    CircleNode();

    void setStayIndex(int index) { _rotateDecoder->setStayIndex(index); }
    int getStayIndex() { return _rotateDecoder->getStayIndex(); }
    bool isSelelced() { return _rotateDecoder->isSelelced(); }
    void setAnimateTime(float seconds) { _rotateDecoder->setAnimateTime(seconds); }
    float getAnimateTime() { return _rotateDecoder->getAnimateTime(); }
    void setMinRotate(float r) { _rotateDecoder->setMinRotate(r); }
    float getMinRotate() { return _rotateDecoder->getMinRotate(); }
    void setMaxRotate(float r) { _rotateDecoder->setMaxRotate(r); }
    float getMaxRotate() { return _rotateDecoder->getMaxRotate(); }
    std::vector<float> getStayRotates() { return _rotateDecoder->getStayRotates(); }
    void addStayRotates(float r) { _rotateDecoder->addStayRotates(r); }
    void clearStayRotates() { _rotateDecoder->clearStayRotates(); }
    RotateEventDecoder* getRotateDecoder() const { return _rotateDecoder.get(); }

    void setRotation(float r) override;

private:
    engine::RefPtr<RotateEventDecoder> _rotateDecoder;
};

} // namespace elf
