/*
 * Holds one colour per button state; the three state handlers pass the matching one to tint()
 * after the base class has run.
 */
#pragma once
#include "Extends/node/ClickNode.h"
#include "engine/base/Types.h"

namespace elf {

// A click node that shows its state by tinting its normal image.
class ColorClickNode : public ClickNode {
public:
    static ColorClickNode* create();

    void onPressed() override;
    void onReleased() override;
    void onInvalid() override;
    // The setters only store: a new colour shows when its state is next entered, not at once.
    void setNormalColor(float r, float g, float b, float a) { _normalColor = engine::Color4F(r, g, b, a); }
    void setPressedColor(float r, float g, float b, float a) { _pressedColor = engine::Color4F(r, g, b, a); }
    void setInvalidColor(float r, float g, float b, float a) { _invalidColor = engine::Color4F(r, g, b, a); }
    const engine::Color4F& getNormalColor() const { return _normalColor; }
    const engine::Color4F& getPressedColor() const { return _pressedColor; }
    const engine::Color4F& getInvalidColor() const { return _invalidColor; }

protected:
    void tint(const engine::Color4F& color);

    engine::Color4F _normalColor{1, 1, 1, 1};
    // Pressed and invalid start with the same grey, so their tints match until one is changed.
    engine::Color4F _pressedColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color4F _invalidColor{0.6f, 0.6f, 0.6f, 1};
};

} // namespace elf
