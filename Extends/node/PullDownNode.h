#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/utils/IClipable.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

namespace elf {

class Interpolator;

// A panel that slides open and shut like a blind: its size follows an animated
// percentage from one fixed edge (or the centre), its children stay pinned to
// that edge, and it clips what it draws to its current rectangle. Modes: 0
// PullDown, 1 PullUp, 2 PullLeft, 3 PullRight, 4 PullHori, 5 PullVert, 6 PullFull.
class PullDownNode : public ElfNode, public virtual IClipable {
public:
    static PullDownNode* create();
    PullDownNode();
    bool init() override;

    void setPullDowmMode(int mode);
    int getPullDowmMode() const { return _pullDowmMode; }
    void setOriginalSize(const engine::Point& size);
    engine::Point getOriginalSize() const { return _originalSize; }
    // Not clamped: values outside 0..100 are used as they are.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setPercentageStart(float v) { _percentageStart = v; }
    float getPercentageStart() const { return _percentageStart; }
    void setPercentageEnd(float v) { _percentageEnd = v; }
    float getPercentageEnd() const { return _percentageEnd; }
    // Null is taken as linear.
    void setInterType(const Interpolator* interpolator);
    const Interpolator* getInterType() const { return _interType; }
    // Lives of 0 or less are ignored.
    void setAnimateLife(float seconds);
    float getAnimateLife() const { return _animateLife; }
    void setMinLength(int length) { _minLength = length; }
    int getMinLength() const { return _minLength; }
    float getMinPercentage();
    engine::Point getAxes() const { return _axes; }
    bool isAnimating() const { return _clock >= 0; }

    void setShow(bool animated);
    void setHide(bool animated);
    void setToggle(bool animated);
    void refresh();

    virtual void drawBefore();
    virtual void drawAfter();
    bool isInClipSize(float x, float y) override;
    void update(float dt) override;
    void visit() override;

protected:
    engine::Point _axes{0, 1};
    engine::Point _originalSize{100, 100};
    int _pullDowmMode = 0;
    float _animateLife = 0.5f;
    float _clock = -1;
    float _percentage = 50;
    float _percentageEnd = 100;
    float _percentageStart = 0;
    const Interpolator* _interType;
    int _minLength = 0; // a panel made in code shows nothing when hidden until told otherwise
    engine::RefPtr<engine::Array> _walk; // the children being pinned, kept between frames
};

} // namespace elf
