#pragma once
#include "Extends/node/ElfMenuItemSprite.h"
#include <string>

namespace elf {

class BasicButtonEventDecoder;
class IOnScroll;

// A pressable item: pressed look while the finger is down on it, activation
// (sound, target, script handler) on a valid release. Inside a scrolling list
// or map it hands its presses to the container's scroll decoder too, so the
// container can be dragged from a button.
class ButtonNode : public ElfMenuItemSprite {
public:
    static ButtonNode* create(engine::Node* normal, engine::Node* pressed, engine::Node* invalid,
                              engine::Ref* target, engine::SEL_MenuHandler selector);
    static ButtonNode* create(engine::Node* normal, engine::Node* pressed, engine::Ref* target,
                              engine::SEL_MenuHandler selector);
    static ButtonNode* create(engine::Node* normal, engine::Node* pressed, engine::Node* invalid = nullptr);
    ButtonNode();
    ~ButtonNode() override;

    virtual void setButtonPic(const char* normal, const char* pressed = nullptr, const char* invalid = nullptr);
    virtual void onReleased();
    virtual void onPressed();
    // Plays the trigger sound when node is not null, then activates.
    virtual void trigger(engine::Node* node);
    virtual void onInvalid();
    void setTouchEnable(bool enable) override;
    virtual bool isInParentRange(float x, float y);
    virtual void onTouchDownCatched(float x, float y);
    virtual void onTouchUpCatched(float x, float y);
    virtual void onTouchMoveCatched(float x, float y);
    virtual void setTouchGiveUpOnMoveOrOutOfRange(bool giveUp);
    virtual bool getTouchGiveUpOnMoveOrOutOfRange();

    void setEnabled(bool enabled) override;
    // The look comes from the three images.
    void setResid(const char* resid) override;
    void setBlendMode(int src, int dst) override;

    // Run by activate() with the button's tag.
    void setListener(int handler) { registerScriptHandler(handler); }
    void setTouchDownListener(int handler);
    void resetTouchDownListener();
    void activateOnTouchDown();
    void setTriggleSound(const char* name) { _triggerSound = name ? name : ""; }
    const std::string& getTriggleSound() const { return _triggerSound; }
    static void setDeaultSound(const char* name) { sDefaultSound = name ? name : ""; }
    void setMaxMoveXY(float x, float y) {
        _maxMoveX = x;
        _maxMoveY = y;
    }
    BasicButtonEventDecoder* getButtonDecoder();
    // The nearest list or map above, while the button is in the running scene.
    engine::Node* getScrollContainer() const { return _scrollNode; }

    void onEnter() override;
    void onExit() override;

    static std::string sDefaultSound;

protected:
    float _maxMoveX = 20;
    float _maxMoveY = 20;
    // An ancestor, held without a reference; cleared when the button leaves
    // the scene so a freed container is never reached.
    engine::Node* _scrollNode = nullptr;
    IOnScroll* _scroll = nullptr;
    int _touchDownHandler = 0;
    std::string _triggerSound;
};

} // namespace elf
