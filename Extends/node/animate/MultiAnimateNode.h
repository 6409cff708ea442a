#pragma once
#include "Extends/node/BlinkNode.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include <string>
#include <vector>

namespace elf {

class ElfAnimateAction;

// Image animations keyed by an integer status, with a fading tint (blink) and
// a random jitter (shake). The node steps its own animations in the update
// walk; the engine's action manager never runs them.
class MultiAnimateNode : public BlinkNode {
public:
    static MultiAnimateNode* create();
    MultiAnimateNode();

    void setBlink(float r, float g, float b, float maxAlpha, float duration);
    void setShake(float amplitude, float interval, float duration);
    void checkInAnimates(int status, const std::vector<std::string>& resids, float frameDelay);
    void beginCheck();
    void checkResid(const char* name);
    void endCheck(int status, float frameDelay, float duration = 10000.0f);
    void setStatus(int status);
    int getStatus() const { return _status; }
    ElfAnimateAction* getCurrentAnimation() const { return _current; }
    unsigned int getAnimationCount() const { return _animations ? _animations->count() : 0; }
    engine::Point getShakeOffset() const { return _shakeOffset; }

    void update(float dt) override;

private:
    void addAnimation(int status, ElfAnimateAction* action);
    void moveBy(const engine::Point& d);

    float _blinkMaxAlpha = 1.0f;
    float _blinkDuration = 0;
    float _blinkTimeLeft = -1.0f;
    float _shakeAmplitude = 0;
    float _shakeInterval = 50.0f;
    float _shakeTimeLeft = -1.0f;
    engine::Point _shakeOffset;
    float _shakeTimer = 0;
    int _status = -1;
    engine::RefPtr<engine::Array> _animations;
    ElfAnimateAction* _current = nullptr; // one of _animations
    std::vector<std::string> _checked;
};

} // namespace elf
