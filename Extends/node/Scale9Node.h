#pragma once
#include "Extends/node/ElfDelegateNode.h"

namespace engine {
class Scale9Sprite;
}

namespace elf {

// A framed picture stretched to any size without distorting its corners: the
// engine's nine-slice sprite, held as this node's delegate, shows the picture
// cut by the cap insets. A picture change keeps the insets.
class Scale9Node : public ElfDelegateNode {
public:
    static Scale9Node* create();
    Scale9Node();

    // Nothing for the current resid. A resid without a frame (null reads as
    // "nil") keeps the previous picture.
    void setResid(const char* resid) override;
    const char* getResid() override { return _currentResid.c_str(); }
    engine::SpriteFrame* load(const char* resid);

    void setCapInsets(const engine::Rect& insets);
    engine::Rect getCapInsets() const;
    void setCapInsetsX(float v);
    void setCapInsetsY(float v);
    void setCapInsetsWidth(float v);
    void setCapInsetsHeight(float v);
    float getCapInsetsX() const { return getCapInsets().origin.x; }
    float getCapInsetsY() const { return getCapInsets().origin.y; }
    float getCapInsetsWidth() const { return getCapInsets().size.width; }
    float getCapInsetsHeight() const { return getCapInsets().size.height; }

    engine::Scale9Sprite* getScale9Sprite() const { return _sprite.get(); }

protected:
    engine::RefPtr<engine::Scale9Sprite> _sprite;
    std::string _currentResid;
};

} // namespace elf
