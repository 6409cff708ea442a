#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/base/RefPtr.h"

namespace engine {
class ProgressTimer;
}

namespace elf {

class Interpolator;

// A stretchable three-piece bar: start cap, middle piece and end cap along one
// of four directions (0 left to right, 1 right to left, 2 bottom to top, 3 top
// to bottom). The middle piece shows through a bar progress timer, so only the
// part the length needs is drawn. The pieces are not children: the bar draws
// them after its own image.
class BarNode : public ElfNode {
public:
    static BarNode* create();
    BarNode();
    ~BarNode() override;
    bool init() override;

    virtual void setPic0(const char* resid);
    virtual void setPic1(const char* resid);
    virtual void setPic2(const char* resid);
    // Clamped into getMinLen()..getMaxLen(); animated changes take the animate
    // time on the bar's curve.
    virtual void setLength(float length, bool animated);
    virtual float getMinLen();
    virtual float getMaxLen();

    float getLength() const { return _length; }
    void setLayoutMode(int mode) { _layoutMode = mode; }
    int getLayoutMode() const { return _layoutMode; }
    void setExtendMode(int mode) { _extendMode = mode; }
    int getExtendMode() const { return _extendMode; }
    float getAnimateTime() const { return _animationDuration; }
    void setAnimateTime(float seconds) { _animationDuration = seconds; }
    const Interpolator* getInter() const { return _interpolator; }
    // Null keeps the current curve.
    void setInter(const Interpolator* interpolator);
    bool isAnimating() const { return _animationElapsed >= 0; }

    ElfNode* getStartCap() const { return _startCap.get(); }
    ElfNode* getMiddlePiece() const { return _middle.get(); }
    ElfNode* getEndCap() const { return _endCap.get(); }
    engine::ProgressTimer* getMiddleTimer() const { return _timer.get(); }

    void refresh();
    void update(float dt) override;
    void setOpacity(uint8_t opacity) override;
    void draw() override;

protected:
    float pieceLength(ElfNode* piece) const;
    void setPiece(ElfNode* piece, const char* resid);

    int _layoutMode = 0;
    int _extendMode = 2;
    float _length = 0;
    engine::RefPtr<ElfNode> _startCap, _middle, _endCap;
    engine::RefPtr<engine::ProgressTimer> _timer;
    float _animationDelta = 0;
    float _animationStart = 0;
    float _animationElapsed = -1;
    float _animationDuration = 0.5f;
    const Interpolator* _interpolator = nullptr; // one of the shared curves
};

} // namespace elf
