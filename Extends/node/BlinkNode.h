#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A sprite node that can draw itself tinted through destination alpha: the
// picture, a solid quad of the tint colour over it, the picture again. Plain
// draw (the default) draws it as an ordinary image.
class BlinkNode : public ElfNode {
public:
    enum BlinkType { Blink = 0, Normal = 1 };

    static BlinkNode* create();

    void setBlinkColor(const engine::Color4F& color) { _blinkColor = color; }
    // A copy: scripts never hold a reference into the node.
    engine::Color4F getBlinkColor() const { return _blinkColor; }
    void setBlinkType(int type) { _plainDraw = type != Blink; }
    int getBlinkType() const { return _plainDraw ? Normal : Blink; }
    void setPlainDraw(bool plain) { _plainDraw = plain; }
    bool getPlainDraw() const { return _plainDraw; }

    void draw() override;

protected:
    engine::Color4F _blinkColor{1, 1, 1, 1};
    bool _plainDraw = true;
};

} // namespace elf
