#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

// Fades, tints and blinks. Fades and tints act on targets with a colour and an
// opacity (RGBAProtocol) and leave other nodes alone.

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float d);
    void update(float t) override;
    FadeIn* copy() override { return create(_duration); }
    ActionInterval* reverse() override;
};

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float d);
    void update(float t) override;
    FadeOut* copy() override { return create(_duration); }
    ActionInterval* reverse() override;
};

// Fades from the current opacity to a given one (no reverse).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* copy() override { return create(_duration, _toOpacity); }

protected:
    uint8_t _toOpacity = 0, _fromOpacity = 0;
};

// Tints from the current colour to a given one (no reverse).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* copy() override { return create(_duration, _to.r, _to.g, _to.b); }

protected:
    Color3B _to, _from;
};

// Adds signed deltas to each colour component.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* copy() override { return create(_duration, _deltaR, _deltaG, _deltaB); }
    ActionInterval* reverse() override;

protected:
    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    int16_t _fromR = 0, _fromG = 0, _fromB = 0;
};

// Toggles visibility `times` times; the original visibility comes back at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned int times);
    bool initWithDuration(float duration, unsigned int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Blink* copy() override { return create(_duration, _times); }
    ActionInterval* reverse() override { return create(_duration, _times); }

protected:
    unsigned int _times = 1;
    bool _originalState = true;
};

} // namespace engine
