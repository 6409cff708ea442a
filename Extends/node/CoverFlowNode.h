#pragma once
#include "Extends/EventDecode/GestureEventDecoder.h"
#include "Extends/EventDecode/IOnFling.h"
#include "Extends/node/Elf3DNode.h"
#include "engine/input/TouchDelegate.h"

namespace elf {

class Elf3DNode;
class Interpolator;
class OnStayIndexChangeScriptAdapter;

// One card property as a function of the card's slot (0 centre, negative
// before it, positive after it).
struct FOS {
    float centre = 0, firstBefore = 0, firstAfter = 0, stepBefore = 0, stepAfter = 0;
    float valueAt(int i) const;
    // value(i) blended towards value(j) by v.
    static float getValueByRate(const FOS& fos, int i, int j, float v);
};

// A carousel of cards: its Elf3DNode children turn, recede and fade by their
// slot as they slide past the centre, with a faded mirror image below them.
// A fling or a script call slides it by one card; a listener hears each slide.
class CoverFlowNode : public Elf3DNode, public engine::TouchDelegate, public IOnFling {
public:
    enum Orientation { Horizontal = 0, Vertical = 1, Horizontal_R2L = 2, Vertical_B2T = 3 };

    static CoverFlowNode* create();
    CoverFlowNode();
    ~CoverFlowNode() override;

    void setOrientation(int o) { _orientation = o; }
    int getOrientation() const { return _orientation; }
    // Taken at the next registration (entering the scene).
    void setPriorityLevel(int p) { _priorityLevel = p; }
    int getPriorityLevel() const { return _priorityLevel; }
    void setInterType(const Interpolator* inter);
    const Interpolator* getInterType() const { return _slideInter; }
    void setAlphaMirror(float a) { _alphaMirror = a; }
    float getAlphaMirror() const { return _alphaMirror; }
    void setMirrorTransY(float y) { _mirrorTransY = y; }
    float getMirrorTransY() const { return _mirrorTransY; }
    void setAnimateTime(float seconds) { _animateTime = seconds; }
    float getAnimateTime() const { return _animateTime; }
    // Reported at the next update, which lays the cards out at once.
    void setCurrentNodeIndex(int index);
    int getCurrentNodeIndex() const { return _currentNodeIndex; }
    void setSubClick();
    void setPlusClick();
    // Commits a running slide.
    void stopAnimate();
    void setListener(int handler);

    void setFOSX(float c, float fb, float fa, float sb, float sa) { _fosX = {c, fb, fa, sb, sa}; }
    void setFOSY(float c, float fb, float fa, float sb, float sa) { _fosY = {c, fb, fa, sb, sa}; }
    void setFOSZ(float c, float fb, float fa, float sb, float sa) { _fosZ = {c, fb, fa, sb, sa}; }
    void setFOSRotateX(float c, float fb, float fa, float sb, float sa) { _fosRotateX = {c, fb, fa, sb, sa}; }
    void setFOSRotateY(float c, float fb, float fa, float sb, float sa) { _fosRotateY = {c, fb, fa, sb, sa}; }
    void setFOSAlpha(float c, float fb, float fa, float sb, float sa) { _fosAlpha = {c, fb, fa, sb, sa}; }
    void setFOSScale(float c, float fb, float fa, float sb, float sa) { _fosScale = {c, fb, fa, sb, sa}; }

    void onFling(float totalX, float totalY, float speedX, float speedY) override;
    void update(float dt) override;
    virtual void setState(Elf3DNode* card, int from, int to, float v);

    bool isAnimating() const { return _animating; }
    int getCardCount();
    GestureEventDecoder* getGestureDecoder() const { return _decoder.get(); }

    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

private:
    int _priorityLevel = 128;
    engine::RefPtr<GestureEventDecoder> _decoder;
    bool _animating = false;
    float _animateTime = 1.0f;
    float _elapsed = 0;
    int _currentNodeIndex = -1;
    int _step = 0;
    float _mirrorTransY = 0;
    float _alphaMirror = 0.4f;
    const Interpolator* _slideInter;
    const Interpolator* _bounceInter;
    engine::RefPtr<OnStayIndexChangeScriptAdapter> _listener;
    FOS _fosX, _fosY, _fosZ, _fosRotateX, _fosRotateY, _fosScale, _fosAlpha;
    int _orientation = Horizontal;
};

} // namespace elf
