#pragma once
#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

namespace elf {

class MenuItemColorStateListener;

// A menu item drawn as a rectangle of solid colour: selected, else focused,
// else normal when enabled, else disabled. Its anchor (0.5, 0.5) counts for
// its position. The non-silent state changes tell the state listener.
class MenuItemColor : public engine::MenuItem {
public:
    // Colours not given are (0, 0, 0, 0); with three or four, the second is the
    // focused colour and the third the selected one.
    static MenuItemColor* create(const engine::Color4B& c1);
    static MenuItemColor* create(const engine::Color4B& c1, engine::Ref* target, engine::SEL_MenuHandler selector);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2, engine::Ref* target,
                                 engine::SEL_MenuHandler selector);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2, const engine::Color4B& c3);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2, const engine::Color4B& c3,
                                 engine::Ref* target, engine::SEL_MenuHandler selector);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2, const engine::Color4B& c3,
                                 const engine::Color4B& c4);
    static MenuItemColor* create(const engine::Color4B& c1, const engine::Color4B& c2, const engine::Color4B& c3,
                                 const engine::Color4B& c4, engine::Ref* target, engine::SEL_MenuHandler selector);

    bool initWithColorAndTarget(const engine::Color4B& normal, const engine::Color4B& selected,
                                const engine::Color4B& focused, const engine::Color4B& disabled, engine::Ref* target,
                                engine::SEL_MenuHandler selector);

    virtual void updateColor();
    virtual void selectedSilent();
    virtual void unselectedSilent();
    virtual void setEnabledSilent(bool enabled);
    virtual void setFocusSilent(bool focus);
    virtual engine::BlendFunc getBlendFunc() { return _blendFunc; }
    virtual void setBlendFunc(engine::BlendFunc blend) { _blendFunc = blend; }
    virtual bool isFocus() { return _focus; }
    virtual void setFocus(bool focus);
    virtual MenuItemColorStateListener* getStateListener() { return _stateListener; }
    virtual void setStateListener(MenuItemColorStateListener* listener) { _stateListener = listener; }

    const engine::Color4B& getNormalColor() const { return _normalColor; }
    const engine::Color4B& getSelectedColor() const { return _selectedColor; }
    const engine::Color4B& getFocusedColor() const { return _focusedColor; }
    const engine::Color4B& getDisabledColor() const { return _disabledColor; }
    // The colour the rectangle shows now, as bytes.
    engine::Color4B getCurrentColor() const;

    void setContentSize(const engine::Size& size) override;
    void draw() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    engine::Color4B _normalColor{0, 0, 0, 0};
    engine::Color4B _selectedColor{0, 0, 0, 0};
    engine::Color4B _disabledColor{0, 0, 0, 0};
    engine::Color4B _focusedColor{0, 0, 0, 0};
    bool _focus = false;
    MenuItemColorStateListener* _stateListener = nullptr; // not owned: the label that listens owns the item
    float _squareVertices[8] = {0};
    float _squareColors[16] = {0};
    engine::BlendFunc _blendFunc{1, 771};
};

} // namespace elf
