#pragma once
#include "Extends/node/text/ElfTextFieldTTF.h"
#include "engine/input/TouchDelegate.h"

namespace engine {
class ElfTouchHandler;
}

namespace elf {

// An in-scene text field: a tap inside attaches the keyboard, a tap outside
// detaches it; typed text is refused whole past the byte limit, and a
// password shows one "*" per byte. It never claims a touch.
class InputTextNode : public ElfTextFieldTTF, public engine::TouchDelegate, public ElfTextFieldDelegate {
public:
    static InputTextNode* create(const char* placeholder, const char* fontName, float fontSize, int limit);

    void openIME();
    void closeIME();
    void setIsPsw(bool password) { _password = password; }
    bool getIsPsw() const { return _password; }
    void setLimitNum(int limit) { _limit = limit; }
    int getLimitNum() const { return _limit; }
    void setDesignedSize(const engine::Size& size) { _designedSize = size; }
    const engine::Size& getDesignedSize() const { return _designedSize; }
    void setPriorityLevel(int priority) { _priorityLevel = priority; }
    int getPriorityLevel() const { return _priorityLevel; }
    bool isEditing() const { return _editing; }
    float getAdjustHeight() const { return _adjustHeight; }
    engine::Rect getRect();
    bool isInTextField(engine::Touch* touch);
    // Stores text and shows `shown` (the placeholder when text is empty).
    void setString(const char* shown, const char* text);
    using ElfTextFieldTTF::setString;
    // Kept for older scripts: there is no cursor sprite.
    void initCursorSprite(int) {}
    // The node's colour.
    void setColor(const engine::Color3B& color) override { ElfTextFieldTTF::setColor(color); }

    void onEnter() override;
    void onExit() override;
    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void deleteBackward() override;
    void keyboardWillShow(engine::IMEKeyboardNotificationInfo& info) override;

    bool onTextFieldInsertText(ElfTextFieldTTF* field, const char* text, int length) override;

private:
    std::string masked(const std::string& text) const {
        return _password ? std::string(text.size(), '*') : text;
    }
    engine::Point _touchStart{-100, -100};
    int _limit = 0;
    int _priorityLevel = 128;
    float _adjustHeight = 0;
    engine::Size _designedSize;
    bool _editing = false;
    bool _password = false;
    engine::ElfTouchHandler* _handler = nullptr; // owned by the dispatcher while in the running scene
};

} // namespace elf
